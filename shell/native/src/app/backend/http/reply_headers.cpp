/*
 * Turns a reply's raw header lines into a map keyed by lower-case name, each holding the trimmed
 * value of that name's first line. Names are matched ignoring ASCII case through
 * first_header_value, which both gzip detection and collect_reply_headers use, so a repeated name
 * never contributes its later lines.
 */
#include "app/backend/http/reply_headers.hpp"

#include <algorithm>

#include "app/backend/http/ascii.hpp"

namespace pelmora {
namespace {

std::string_view trim(std::string_view text) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && is_space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_space(text.back()))
    text.remove_suffix(1);
  return text;
}

bool counts_as_value(std::string_view value) {
  return std::ranges::all_of(value, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    // Tab and the printable range 0x20 to 0x7e pass; any other byte, including every byte of
    // non-ASCII text, rejects the whole value.
    return b == '\t' || (b >= 0x20 && b <= 0x7e);
  });
}

std::string lower(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::optional<std::string_view> first_header_value(const HeaderLines& lines,
                                                   std::string_view name) {
  for (const auto& [line_name, value] : lines) {
    if (ascii_iequals(line_name, name))
      return trim(value);
  }
  return std::nullopt;
}

bool is_gzip_encoded(const HeaderLines& lines) {
  const auto encoding = first_header_value(lines, "content-encoding");
  return encoding && (*encoding == "gzip" || *encoding == "x-gzip");
}

HeaderMap collect_reply_headers(const HeaderLines& lines, bool gzip_decoded) {
  HeaderMap map;
  for (const auto& line : lines) {
    std::string key = lower(line.first);
    if (map.contains(key))
      continue;
    if (gzip_decoded && (key == "content-encoding" || key == "content-length"))
      continue;
    // Only the first line of a name counts, even when a later one would be acceptable.
    const std::string_view value = *first_header_value(lines, key);
    if (counts_as_value(value))
      map.emplace(std::move(key), std::string(value));
  }
  return map;
}

}  // namespace pelmora
