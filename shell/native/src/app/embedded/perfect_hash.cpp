#include "app/embedded/perfect_hash.hpp"

#include <algorithm>
#include <numeric>
#include <set>

namespace pelmora {

namespace {

constexpr std::uint64_t mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xFF51AFD7ED558CCDull;
  value ^= value >> 33;
  value *= 0xC4CEB9FE1A85EC53ull;
  value ^= value >> 33;
  return value;
}

// FNV-1a over the key, seeded, then a finaliser so that both halves are well spread.
std::uint64_t hash_key(std::string_view key, std::uint64_t seed) {
  std::uint64_t value = 0xCBF29CE484222325ull ^ seed;
  for (const char c : key) {
    value ^= static_cast<unsigned char>(c);
    value *= 0x100000001B3ull;
  }
  return mix(value);
}

std::uint32_t bucket_of(std::uint64_t hash, std::size_t buckets) {
  return static_cast<std::uint32_t>((hash >> 32) % buckets);
}

std::uint32_t slot_of(std::uint64_t hash, std::uint32_t displacement, std::size_t slots) {
  return static_cast<std::uint32_t>(
      mix((hash & 0xFFFF'FFFFull) + displacement * 0x9E3779B97F4A7C15ull) % slots);
}

// One attempt with a given seed; false when some bucket found no free displacement.
bool try_build(std::span<const std::string_view> keys, std::uint64_t seed,
               PerfectHashIndex& index) {
  const std::size_t bucket_count = std::max<std::size_t>(1, (keys.size() + 1) / 2);
  const std::size_t slot_count = std::max<std::size_t>(1, keys.size() + keys.size() / 4);
  std::vector<std::uint64_t> hashes(keys.size());
  std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    hashes[i] = hash_key(keys[i], seed);
    buckets[bucket_of(hashes[i], bucket_count)].push_back(static_cast<std::uint32_t>(i));
  }
  std::vector<std::uint32_t> order(bucket_count);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  index.seed = seed;
  index.displacements.assign(bucket_count, 0);
  index.slots.assign(slot_count, kNoEntry);
  constexpr std::uint32_t kMaxDisplacement = 1u << 16;
  for (const std::uint32_t bucket : order) {
    const auto& members = buckets[bucket];
    if (members.empty()) {
      break;
    }
    bool placed = false;
    for (std::uint32_t d = 0; d < kMaxDisplacement && !placed; ++d) {
      std::vector<std::uint32_t> taken;
      placed = true;
      for (const std::uint32_t key : members) {
        const std::uint32_t slot = slot_of(hashes[key], d, slot_count);
        if (index.slots[slot] != kNoEntry ||
            std::find(taken.begin(), taken.end(), slot) != taken.end()) {
          placed = false;
          break;
        }
        taken.push_back(slot);
      }
      if (placed) {
        for (std::size_t k = 0; k < members.size(); ++k) {
          index.slots[taken[k]] = members[k];
        }
        index.displacements[bucket] = d;
      }
    }
    if (!placed) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::uint32_t PerfectHashView::candidate(std::string_view key) const {
  if (displacements.empty() || slots.empty()) {
    return kNoEntry;
  }
  const std::uint64_t hash = hash_key(key, seed);
  return slots[slot_of(hash, displacements[bucket_of(hash, displacements.size())], slots.size())];
}

std::expected<PerfectHashIndex, std::string> build_perfect_hash(
    std::span<const std::string_view> keys) {
  if (std::set<std::string_view>(keys.begin(), keys.end()).size() != keys.size()) {
    return std::unexpected("duplicate key in perfect hash input");
  }
  PerfectHashIndex index;
  for (std::uint64_t seed = 0;; ++seed) {
    if (try_build(keys, seed, index)) {
      return index;
    }
  }
}

}  // namespace pelmora
