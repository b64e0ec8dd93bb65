#include "app/context/window_icon.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "app/context/context_failure.hpp"

namespace pelmora {

namespace {

constexpr std::uint32_t kFallbackSize = 32;

std::uint32_t icon_size(int metric) {
  return metric <= 0 ? kFallbackSize : static_cast<std::uint32_t>(metric);
}

// A zero-filled buffer of width × height pixels of four bytes.
std::vector<std::uint8_t> pixel_buffer(std::uint32_t width, std::uint32_t height) {
  const std::uint64_t pixels = std::uint64_t{width} * height;
  if (pixels > std::numeric_limits<std::size_t>::max() / 4) {
    fail_allocation(std::numeric_limits<std::size_t>::max());
  }
  const auto bytes = static_cast<std::size_t>(pixels * 4);
  try {
    return std::vector<std::uint8_t>(bytes);
  } catch (const std::bad_alloc&) {
    fail_allocation(bytes);
  } catch (const std::length_error&) {  // more than any vector may hold
    fail_allocation(bytes);
  }
}

bool all_alpha_zero(const std::vector<std::uint8_t>& bgra) {
  for (std::size_t i = 3; i < bgra.size(); i += 4) {
    if (bgra[i] != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<WindowIcon> load_window_icon(const platform::IconResources& system) {
  const std::uint32_t width = icon_size(system.large_icon_width());
  const std::uint32_t height = icon_size(system.large_icon_height());

  const auto icon = system.load_program_icon(width, height);
  if (!icon || !icon->colour) {
    return std::nullopt;  // no icon group, or a monochrome icon
  }
  std::vector<std::uint8_t> pixels = pixel_buffer(width, height);
  if (platform::read_bitmap_rows(*icon->colour, width, height, pixels) < height) {
    return std::nullopt;
  }

  // An image without alpha: its transparency lives in the mask, black meaning opaque.
  if (all_alpha_zero(pixels)) {
    std::vector<std::uint8_t> mask = pixel_buffer(width, height);
    if (platform::read_bitmap_rows(icon->mask, width, height, mask) < height) {
      return std::nullopt;
    }
    const std::size_t count = std::min(pixels.size(), mask.size()) / 4;
    for (std::size_t i = 0; i < count; ++i) {
      pixels[i * 4 + 3] = mask[i * 4] == 0 ? 0xFF : 0x00;
    }
  }

  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    std::swap(pixels[i], pixels[i + 2]);  // blue, green, red, alpha -> red, green, blue, alpha
  }
  return WindowIcon{std::move(pixels), width, height};
}

}  // namespace pelmora
