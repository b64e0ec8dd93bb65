#pragma once
// Writing bytes into generated C++ source as string literals.
#include <ostream>
#include <string_view>

namespace pelmora::tools {

// Writes `bytes` as adjacent string literals, one line per 32 bytes, every byte escaped so that
// no escape can run into the next character.
void write_literal(std::ostream& out, std::string_view bytes);

}  // namespace pelmora::tools
