#pragma once
// Small embedded file sets made by tests, compressed the way the build compresses.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/embedded/embedded_files.hpp"

namespace pelmora::testing {

// A set of the given files: served path and original content of each.
EmbeddedFileSet make_set(const std::vector<std::pair<std::string, std::string>>& files);

// The bytes of a file on disk.
std::string read_bytes(const std::filesystem::path& file);

// The web content folder that the program's set was built from.
std::filesystem::path dist_dir();

}  // namespace pelmora::testing
