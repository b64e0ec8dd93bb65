#pragma once
// Test bodies in gzip, made with zlib as a server would.
#include <string>
#include <string_view>

namespace pelmora::test {

// `text` as one complete gzip member.
std::string gzip_member(std::string_view text);

}  // namespace pelmora::test
