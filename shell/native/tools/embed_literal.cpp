/*
 * Writes bytes into generated source as literals, each byte as a two-digit \x escape and every 32
 * bytes in a new adjacent literal.
 */
#include "embed_literal.hpp"

namespace pelmora::tools {

void write_literal(std::ostream& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  constexpr std::size_t kPerLine = 32;
  // Empty input still produces a valid literal.
  if (bytes.empty()) {
    out << "\"\"";
    return;
  }
  for (std::size_t at = 0; at < bytes.size(); at += kPerLine) {
    out << (at == 0 ? "\"" : "\n    \"");
    for (std::size_t i = at; i < bytes.size() && i < at + kPerLine; ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      out << '\\' << 'x' << kHex[byte >> 4] << kHex[byte & 0xF];
    }
    out << '"';
  }
}

}  // namespace pelmora::tools
