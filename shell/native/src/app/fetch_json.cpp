#include <array>

#include "app/fetch_types.hpp"

namespace pelmora {

void append_json_string(std::string& out, std::string_view text) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out.push_back('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out.push_back(kHex[byte >> 4]);
          out.push_back(kHex[byte & 0x0f]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

std::string write_fetch_response(const FetchResponse& response) {
  std::size_t size = 40 + response.body.size();
  for (const auto& [name, value] : response.headers)
    size += name.size() + value.size() + 6;
  std::string out;
  out.reserve(size);
  out += "{\"status\":";
  out += std::to_string(response.status);
  out += ",\"headers\":{";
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
  append_json_string(out, response.body);
  out.push_back('}');
  return out;
}

}  // namespace pelmora
