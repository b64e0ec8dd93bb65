#pragma once
// Recognising common file formats by their first bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pelmora {

// The media type of a common binary format (image, audio, video, font, archive, document)
// whose magic bytes start `bytes`, or nothing.
[[nodiscard]] std::optional<std::string_view> binary_signature_type(
    std::span<const std::uint8_t> bytes);

// Whether the bytes start, after white space, with one of the HTML openings ("<!DOCTYPE HTML",
// "<HTML", "<P", "<!--", ...) in any letter case, followed by a blank or ">".
[[nodiscard]] bool looks_like_html(std::span<const std::uint8_t> bytes);

}  // namespace pelmora
