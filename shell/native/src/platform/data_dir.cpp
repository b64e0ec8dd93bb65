#include "platform/data_dir.hpp"

#include <cstdlib>

namespace pelmora::platform {
namespace {

// XDG's base-directory rules ignore relative values.
std::string absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/')
    return {};
  return value;
}

}  // namespace

std::expected<std::string, std::string> web_data_directory(std::string_view identifier) {
  if (identifier.empty() || identifier.find('/') != std::string_view::npos || identifier == "." ||
      identifier == "..") {
    return std::unexpected("the application identifier cannot name a folder");
  }
  std::string base = absolute_env("XDG_DATA_HOME");
  if (base.empty()) {
    const std::string home = absolute_env("HOME");
    if (home.empty())
      return std::unexpected("neither XDG_DATA_HOME nor HOME names a folder");
    base = home + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/')
    base.pop_back();
  return base + "/" + std::string(identifier);
}

}  // namespace pelmora::platform
