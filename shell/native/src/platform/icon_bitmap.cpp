/*
 * Copies a BGRA bitmap into a caller's buffer row by row, clipped to the smaller width and height.
 */
#include <algorithm>
#include <cstring>

#include "platform/icon_resource.hpp"

namespace pelmora::platform {

std::uint32_t read_bitmap_rows(const IconBitmap& bitmap, std::uint32_t width, std::uint32_t height,
                               std::span<std::uint8_t> out) {
  const std::size_t source_row = std::size_t{bitmap.width} * 4;
  const std::size_t target_row = std::size_t{width} * 4;
  if (bitmap.bgra.size() != source_row * bitmap.height ||
      out.size() < target_row * std::size_t{height}) {
    return 0;
  }
  const std::uint32_t rows = std::min(height, bitmap.height);
  // A 48-pixel bitmap into 32-pixel rows copies 128 bytes a row; a 16-pixel one copies 64 and
  // leaves the rest untouched.
  const std::size_t row_bytes = std::min(source_row, target_row);
  for (std::uint32_t row = 0; row < rows; ++row) {
    if (row_bytes != 0) {
      std::memcpy(out.data() + row * target_row, bitmap.bgra.data() + row * source_row, row_bytes);
    }
  }
  return rows;
}

}  // namespace pelmora::platform
