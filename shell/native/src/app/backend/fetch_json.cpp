#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "app/backend/fetch_types.hpp"

namespace pelmora {
namespace {

bool needs_escape(char c) {
  return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

// Whether any byte of `text` needs an escape, eight bytes at a time: this looks at every byte of
// a body's Base64 text, tens of megabytes.
bool any_needs_escape(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  // Exact for a threshold up to 0x80: the high bit of a byte is set when that byte is below it.
  const auto any_below = [](std::uint64_t v, std::uint64_t threshold) {
    return ((v - kOnes * threshold) & ~v & kHigh) != 0;
  };
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t v;
    std::memcpy(&v, text.data() + i, 8);
    if (any_below(v, 0x20) || any_below(v ^ (kOnes * '"'), 1) || any_below(v ^ (kOnes * '\\'), 1))
      return true;
  }
  return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), needs_escape);
}

void append_escape(std::string& out, char c) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default: {
      const auto byte = static_cast<unsigned char>(c);
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0f]);
    }
  }
}

// Everything of the text up to the body's string value.
std::string response_head(const FetchResponse& response) {
  std::string out = "{\"status\":" + std::to_string(response.status) + ",\"headers\":{";
  bool first = true;
  for (const auto& [name, value] : response.headers) {
    if (!first)
      out.push_back(',');
    first = false;
    append_json_string(out, name);
    out.push_back(':');
    append_json_string(out, value);
  }
  out += "},\"body\":";
  return out;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  // Copy runs of bytes that need no escape in one go: a body is tens of megabytes of them.
  auto run_start = text.begin();
  for (auto it = text.begin(); it != text.end(); ++it) {
    if (!needs_escape(*it))
      continue;
    out.append(run_start, it);
    append_escape(out, *it);
    run_start = it + 1;
  }
  out.append(run_start, text.end());
  out.push_back('"');
}

std::string write_fetch_response(const FetchResponse& response) {
  std::string out = response_head(response);
  out.reserve(out.size() + response.body.size() + 3);
  append_json_string(out, response.body);
  out.push_back('}');
  return out;
}

std::string write_fetch_response(FetchResponse&& response) {
  if (any_needs_escape(response.body)) {
    return write_fetch_response(static_cast<const FetchResponse&>(response));
  }
  // The body text needs no escaping: wrap it in place instead of copying it, which saves a
  // second buffer of the body's size when the Base64 text left room around it.
  std::string head = response_head(response);
  head.push_back('"');
  std::string out = std::move(response.body);
  out.insert(0, head);
  out += "\"}";
  return out;
}

}  // namespace pelmora
