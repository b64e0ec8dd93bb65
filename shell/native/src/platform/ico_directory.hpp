#pragma once
// The directory of an icon group file (.ico) and the choice of its image for a size.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelmora::platform {

struct IcoEntry {
  std::uint32_t width = 0;  // 256 where the file says 0
  std::uint32_t height = 0;
  std::uint16_t bit_count = 0;
  std::string_view data;  // the image: a PNG file or a headerless DIB
};

// The entries of an icon group file, or nothing when it is not one or an image lies outside
// the file.
[[nodiscard]] std::optional<std::vector<IcoEntry>> parse_ico_directory(std::string_view file);

// The entry that suits a width × height icon best: an exact size (deepest colour first), else
// the smallest larger one, else the largest. Nothing for an empty list.
[[nodiscard]] std::optional<IcoEntry> pick_ico_entry(const std::vector<IcoEntry>& entries,
                                                     std::uint32_t width, std::uint32_t height);

}  // namespace pelmora::platform
