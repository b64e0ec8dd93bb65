#include "platform/egl_device_report.hpp"

#include <algorithm>

namespace pelmora::platform {

bool lists_extension(std::string_view extensions, std::string_view name) {
  while (!extensions.empty()) {
    const auto end = extensions.find(' ');
    if (extensions.substr(0, end) == name)
      return true;
    if (end == std::string_view::npos)
      break;
    extensions.remove_prefix(end + 1);
  }
  return false;
}

bool renders_in_software(const EglDeviceReport& report) {
  if (!report.enumeration || !report.functions || !report.devices || report.devices->empty())
    return false;
  return std::ranges::all_of(*report.devices, [](const std::optional<std::string>& extensions) {
    return extensions && lists_extension(*extensions, "EGL_MESA_device_software");
  });
}

}  // namespace pelmora::platform
