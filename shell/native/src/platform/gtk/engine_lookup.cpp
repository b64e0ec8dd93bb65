#include "platform/gtk/engine_lookup.hpp"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace pelmora::platform::gtk {

std::string engine_helper_directory() {
#ifdef PELMORA_TEST_SEAMS
  // Lets the tests play a machine without the engine's helper programs.
  if (const char* dir = std::getenv("PELMORA_TEST_ENGINE_DIR"))
    return dir;
#endif
  return PELMORA_WEBKIT_HELPER_DIR;
}

bool engine_helpers_present() {
  const std::string dir = engine_helper_directory();
  constexpr std::array<std::string_view, 2> helpers{"WebKitWebProcess", "WebKitNetworkProcess"};
  for (std::string_view helper : helpers) {
    const std::string path = dir + "/" + std::string(helper);
    if (::access(path.c_str(), X_OK) != 0)
      return false;
  }
  return true;
}

}  // namespace pelmora::platform::gtk
