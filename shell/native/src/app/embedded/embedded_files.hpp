#pragma once
// The web content compiled into the program: each file Brotli-compressed, found by its exact
// path through a perfect hash, decompressed afresh on every read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/embedded/perfect_hash.hpp"

namespace pelmora {

// One stored file: its path as served ("/index.html") and its Brotli stream.
struct EmbeddedFile {
  std::string_view path;
  std::string_view compressed;
};

class EmbeddedFileSet {
 public:
  // Over files and an index that live as long as the set (the generated data).
  EmbeddedFileSet(std::span<const EmbeddedFile> files, PerfectHashView index);

  // Over owned files, indexed here: path and compressed bytes of each. Paths must be unique.
  explicit EmbeddedFileSet(std::vector<std::pair<std::string, std::string>> owned_files);

  EmbeddedFileSet(const EmbeddedFileSet&) = delete;
  EmbeddedFileSet& operator=(const EmbeddedFileSet&) = delete;
  // Moving keeps every view valid: the owned buffers move with their heap storage.
  EmbeddedFileSet(EmbeddedFileSet&&) noexcept = default;
  EmbeddedFileSet& operator=(EmbeddedFileSet&&) noexcept = default;
  ~EmbeddedFileSet() = default;

  // The file's original bytes, or nothing when no file has exactly this path or its stored
  // stream does not decompress.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> read(std::string_view path) const;

  [[nodiscard]] std::span<const EmbeddedFile> files() const { return files_; }

 private:
  std::vector<std::pair<std::string, std::string>> owned_;
  std::vector<EmbeddedFile> owned_views_;
  PerfectHashIndex owned_index_;
  std::span<const EmbeddedFile> files_;
  PerfectHashView index_;
};

// The set generated from shell/dist/ when the program was built.
[[nodiscard]] const EmbeddedFileSet& program_files();

}  // namespace pelmora
