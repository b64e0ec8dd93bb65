#pragma once
// Stand-in until the embedded file set lands: reads the web content folder at run time.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class EmbeddedFileSet {
 public:
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> read(std::string_view path) const {
    if (path.find("..") != std::string_view::npos) return std::nullopt;
    std::ifstream in(std::string(PELMORA_FALLBACK_DIST) + std::string(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
};

inline const EmbeddedFileSet& program_files() {
  static const EmbeddedFileSet files;
  return files;
}

}  // namespace pelmora
