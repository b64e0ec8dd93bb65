#pragma once
// The whole content of a file of the source tree, for comparing with what was compiled in.
#include <fstream>
#include <sstream>
#include <string>

namespace pelmora::test {

inline std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

}  // namespace pelmora::test
