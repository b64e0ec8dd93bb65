#include "app/embedded/request_path.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pelmora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::optional<unsigned> hex_value(char c) {
  if (c >= '0' && c <= '9') {
    return static_cast<unsigned>(c - '0');
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<unsigned>(c - 'a' + 10);
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<unsigned>(c - 'A' + 10);
  }
  return std::nullopt;
}

std::string percent_decode_bytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = hex_value(text[i + 1]);
      const auto low = hex_value(text[i + 2]);
      if (high && low) {
        bytes.push_back(static_cast<char>((*high << 4) | *low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  return bytes;
}

// How many bytes from `at` form one valid UTF-8 character; 0 with `invalid_length` set to the
// length of the maximal invalid part (at least 1) when they do not.
std::size_t valid_sequence(std::string_view s, std::size_t at, std::size_t& invalid_length) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    invalid_length = 1;
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const bool fits = at + k < s.size() && byte(at + k) >= (k == 1 ? low : 0x80) &&
                      byte(at + k) <= (k == 1 ? high : 0xBF);
    if (!fits) {
      invalid_length = k;
      return 0;
    }
  }
  return length;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t invalid_length = 0;
    if (const std::size_t length = valid_sequence(bytes, at, invalid_length); length != 0) {
      text.append(bytes.substr(at, length));
      at += length;
    } else {
      text.append(kReplacement);
      at += invalid_length;
    }
  }
  return text;
}

}  // namespace

std::string percent_decode_lossy(std::string_view text) {
  return utf8_lossy(percent_decode_bytes(text));
}

std::string request_path_of(std::string_view address) {
  std::string_view path = address.substr(0, address.find_first_of("?#"));
  if (path.ends_with('/')) {
    path.remove_suffix(1);
  }
  std::string decoded = percent_decode_lossy(path);
  if (decoded.empty()) {
    return "index.html";
  }
  if (decoded.starts_with('/')) {
    decoded.erase(0, 1);
  }
  return decoded;
}

std::string to_set_path(std::string_view candidate) {
  std::string path;
  path.reserve(candidate.size() + 1);
  std::size_t start = 0;
  while (start <= candidate.size()) {
    const std::size_t end = std::min(candidate.find_first_of("/\\", start), candidate.size());
    const std::string_view segment = candidate.substr(start, end - start);
    if (!segment.empty() && segment != ".") {
      path.push_back('/');
      path.append(segment);
    }
    start = end + 1;
  }
  return path.empty() ? std::string("/") : path;
}

}  // namespace pelmora
