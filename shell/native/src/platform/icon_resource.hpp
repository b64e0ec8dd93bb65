#pragma once
// The system's icon facilities as the window icon needs them: the large-icon metric and the
// program's own icon group, picked and scaled for a size, as a colour bitmap and a mask.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pelmora::platform {

// A 32-bit bitmap: rows from top to bottom, four bytes a pixel in the order blue, green, red,
// alpha.
struct IconBitmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bgra;
};

// An icon as the system hands it out. A monochrome icon has no colour bitmap. In the mask a
// black pixel (first byte 0) is opaque, a white one transparent.
struct IconImage {
  std::optional<IconBitmap> colour;
  IconBitmap mask;
};

class IconResources {
 public:
  virtual ~IconResources() = default;
  // The system's large-icon size; 0 or below when it does not say.
  [[nodiscard]] virtual int large_icon_width() const = 0;
  [[nodiscard]] virtual int large_icon_height() const = 0;
  // The program's icon group, the image that suits the size scaled to exactly width × height;
  // nothing when the program has no icon group or it cannot be decoded.
  [[nodiscard]] virtual std::optional<IconImage> load_program_icon(std::uint32_t width,
                                                                   std::uint32_t height) const = 0;
};

// Copies the bitmap into `out` as rows of `width` pixels from the top, as many rows as both
// the bitmap and `height` have; pixels beyond the bitmap's width stay as they are. Returns the
// number of rows copied: 0 when the bitmap's data does not match its size or `out` is too small.
[[nodiscard]] std::uint32_t read_bitmap_rows(const IconBitmap& bitmap, std::uint32_t width,
                                             std::uint32_t height, std::span<std::uint8_t> out);

// This platform's icon facilities.
[[nodiscard]] std::unique_ptr<IconResources> make_icon_resources();

}  // namespace pelmora::platform
