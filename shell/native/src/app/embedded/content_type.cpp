#include "app/embedded/content_type.hpp"

#include <array>
#include <utility>

#include "app/embedded/file_signature.hpp"

namespace pelmora {

std::optional<std::string_view> type_from_signature(std::span<const std::uint8_t> bytes) {
  if (auto binary = binary_signature_type(bytes)) {
    return binary;
  }
  if (looks_like_html(bytes)) {
    return "text/html";
  }
  return std::nullopt;
}

std::string_view type_from_extension(std::string_view request_path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {"bin", "application/octet-stream"},
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
  }};
  const std::size_t dot = request_path.rfind('.');
  if (dot == std::string_view::npos) {
    return "text/html";
  }
  const std::string_view extension = request_path.substr(dot + 1);
  for (const auto& [known, type] : kTypes) {
    if (known == extension) {
      return type;
    }
  }
  return "text/html";
}

std::string_view content_type_for(std::string_view request_path,
                                  std::span<const std::uint8_t> bytes) {
  if (!request_path.ends_with(".svg")) {
    if (auto sniffed = type_from_signature(bytes)) {
      return *sniffed;
    }
  }
  return type_from_extension(request_path);
}

}  // namespace pelmora
