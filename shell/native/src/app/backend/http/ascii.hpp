#pragma once
// ASCII character classes as the wire formats use them: header names compared without case,
// digits of status codes and ports, hexadecimal digits of chunk sizes and percent-escapes. Bytes
// beyond ASCII are in no class and have no case.
#include <algorithm>
#include <string_view>

namespace pelmora {

constexpr bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

constexpr bool is_ascii_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool ascii_iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

// 0 to 15, or -1 for a character that is no hexadecimal digit.
constexpr int hex_digit_value(char c) {
  if (is_ascii_digit(c))
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace pelmora
