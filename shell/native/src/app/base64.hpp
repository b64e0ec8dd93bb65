#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// `spare` reserves room beyond the text, so that a caller can wrap it without reallocating.
std::string base64_encode(std::string_view bytes, std::size_t spare = 0);

}  // namespace pelmora
