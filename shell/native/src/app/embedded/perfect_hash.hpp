#pragma once
// A perfect hash over a fixed set of keys (hash and displace): every key lands in its own slot,
// so a look-up costs one pass of the hash over the key and one comparison. The build-time
// generator and the run-time set share this code, so both place keys identically.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

inline constexpr std::uint32_t kNoEntry = 0xFFFF'FFFFu;

// A read-only view of an index: `displacements` has one entry per bucket, `slots` maps each slot
// to the position of its key in the key list, or kNoEntry.
struct PerfectHashView {
  std::uint64_t seed = 0;
  std::span<const std::uint32_t> displacements;
  std::span<const std::uint32_t> slots;

  // The position of the only key that may equal `key`, or kNoEntry. The caller compares.
  [[nodiscard]] std::uint32_t candidate(std::string_view key) const;
};

// An owned index, as built for a key list.
struct PerfectHashIndex {
  std::uint64_t seed = 0;
  std::vector<std::uint32_t> displacements;
  std::vector<std::uint32_t> slots;

  [[nodiscard]] PerfectHashView view() const { return {seed, displacements, slots}; }
};

// Builds an index for `keys`, which must be unique. Fails only for duplicate keys.
[[nodiscard]] std::expected<PerfectHashIndex, std::string> build_perfect_hash(
    std::span<const std::string_view> keys);

}  // namespace pelmora
