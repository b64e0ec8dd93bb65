#pragma once
// The Content-Type of an answer from the embedded file set: the bytes' signature first, then
// the request path's extension.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pelmora {

// The type that the bytes' signature shows (images, audio, video, fonts, archives, documents,
// HTML), or nothing when no signature matches.
[[nodiscard]] std::optional<std::string_view> type_from_signature(
    std::span<const std::uint8_t> bytes);

// The type for the part of `request_path` after its last "."; "text/html" for anything the
// table does not know, a path without "." included.
[[nodiscard]] std::string_view type_from_extension(std::string_view request_path);

// Signature first, unless the path ends in ".svg" (an SVG file sniffs as XML or HTML); then
// the extension.
[[nodiscard]] std::string_view content_type_for(std::string_view request_path,
                                                std::span<const std::uint8_t> bytes);

}  // namespace pelmora
