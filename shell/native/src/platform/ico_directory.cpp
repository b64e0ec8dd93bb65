/*
 * Reads the header and 16-byte directory entries of an icon group file into views of its images,
 * and ranks those entries to choose one for a size.
 */
#include "platform/ico_directory.hpp"

#include <tuple>

namespace pelmora::platform {

namespace {

// Little-endian read of up to four bytes; the caller must keep at + count inside bytes, e.g. bytes
// 0x01 0x02 read as 0x0201 = 513.
std::uint32_t read_le(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

}  // namespace

std::optional<std::vector<IcoEntry>> parse_ico_directory(std::string_view file) {
  constexpr std::size_t kHeader = 6;
  constexpr std::size_t kEntry = 16;
  // Reserved word 0 and type 1 mark an icon file; type 2, a cursor file, is refused.
  if (file.size() < kHeader || read_le(file, 0, 2) != 0 || read_le(file, 2, 2) != 1) {
    return std::nullopt;
  }
  const std::size_t count = read_le(file, 4, 2);
  // count is at most 65535, so the product cannot overflow.
  if (file.size() < kHeader + count * kEntry) {
    return std::nullopt;
  }
  std::vector<IcoEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kHeader + i * kEntry;
    const std::uint32_t width = read_le(file, at, 1);
    const std::uint32_t height = read_le(file, at + 1, 1);
    const std::size_t size = read_le(file, at + 8, 4);
    const std::size_t offset = read_le(file, at + 12, 4);
    // offset is checked first so file.size() - offset cannot wrap; one empty image rejects the
    // whole file.
    if (offset > file.size() || size > file.size() - offset || size == 0) {
      return std::nullopt;
    }
    entries.push_back({width == 0 ? 256u : width, height == 0 ? 256u : height,
                       static_cast<std::uint16_t>(read_le(file, at + 6, 2)),
                       file.substr(offset, size)});
  }
  return entries;
}

std::optional<IcoEntry> pick_ico_entry(const std::vector<IcoEntry>& entries, std::uint32_t width,
                                       std::uint32_t height) {
  const IcoEntry* best = nullptr;
  // Ranks: exact size, then larger (smallest first), then smaller (largest first); deeper
  // colour breaks ties.
  const auto rank = [&](const IcoEntry& entry) {
    const bool exact = entry.width == width && entry.height == height;
    const bool larger = entry.width >= width && entry.height >= height;
    const std::int64_t area = std::int64_t{entry.width} * entry.height;
    return std::make_tuple(exact    ? 0
                           : larger ? 1
                                    : 2,
                           larger ? area : -area, -std::int32_t{entry.bit_count});
  };
  for (const IcoEntry& entry : entries) {
    // Strict comparison keeps the earliest of fully tied entries.
    if (best == nullptr || rank(entry) < rank(*best)) {
      best = &entry;
    }
  }
  if (best == nullptr) {
    return std::nullopt;
  }
  return *best;
}

}  // namespace pelmora::platform
