#include "embedded/test_set_builder.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/embedded/brotli_encode.hpp"

namespace pelmora::testing {

EmbeddedFileSet make_set(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::pair<std::string, std::string>> stored;
  for (const auto& [path, content] : files) {
    auto compressed = brotli_compress(content);
    if (!compressed) {
      throw std::runtime_error(compressed.error());
    }
    stored.emplace_back(path, std::move(*compressed));
  }
  return EmbeddedFileSet(std::move(stored));
}

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + file.string());
  }
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

std::filesystem::path dist_dir() {
  return PELMORA_TEST_DIST_DIR;
}

}  // namespace pelmora::testing
