#include "app/embedded/embedded_files.hpp"

#include "app/embedded/brotli_decode.hpp"

namespace pelmora {

EmbeddedFileSet::EmbeddedFileSet(std::span<const EmbeddedFile> files, PerfectHashView index)
    : files_(files), index_(index) {}

EmbeddedFileSet::EmbeddedFileSet(std::vector<std::pair<std::string, std::string>> owned_files)
    : owned_(std::move(owned_files)) {
  owned_views_.reserve(owned_.size());
  std::vector<std::string_view> keys;
  keys.reserve(owned_.size());
  for (const auto& [path, compressed] : owned_) {
    owned_views_.push_back({path, compressed});
    keys.push_back(path);
  }
  // Duplicate paths cannot be indexed; such a set holds nothing rather than a wrong file.
  if (auto built = build_perfect_hash(keys)) {
    owned_index_ = std::move(*built);
    files_ = owned_views_;
    index_ = owned_index_.view();
  }
}

std::optional<std::vector<std::uint8_t>> EmbeddedFileSet::read(std::string_view path) const {
  const std::uint32_t position = index_.candidate(path);
  if (position >= files_.size() || files_[position].path != path) {
    return std::nullopt;
  }
  return brotli_decompress(files_[position].compressed);
}

}  // namespace pelmora
