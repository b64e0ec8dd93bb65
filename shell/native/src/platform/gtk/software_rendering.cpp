#include "platform/gtk/software_rendering.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace pelmora::platform::gtk {
namespace {

bool has_extension(const char* extensions, std::string_view name) {
  if (extensions == nullptr)
    return false;
  std::string_view rest(extensions);
  while (!rest.empty()) {
    const auto end = rest.find(' ');
    if (rest.substr(0, end) == name)
      return true;
    if (end == std::string_view::npos)
      break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

template <typename Function>
Function egl_function(const char* name) {
  return reinterpret_cast<Function>(eglGetProcAddress(name));
}

}  // namespace

bool renders_in_software() {
  // Listing the devices needs no display and loads no driver: it is the drivers' own answer
  // to "what could render here", GPUs under any vendor's driver included.
  if (!has_extension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_EXT_device_enumeration"))
    return false;
  const auto query_devices = egl_function<PFNEGLQUERYDEVICESEXTPROC>("eglQueryDevicesEXT");
  const auto query_string = egl_function<PFNEGLQUERYDEVICESTRINGEXTPROC>("eglQueryDeviceStringEXT");
  if (query_devices == nullptr || query_string == nullptr)
    return false;
  EGLint count = 0;
  if (query_devices(0, nullptr, &count) != EGL_TRUE || count <= 0)
    return false;
  std::vector<EGLDeviceEXT> devices(static_cast<std::size_t>(count));
  if (query_devices(count, devices.data(), &count) != EGL_TRUE)
    return false;
  devices.resize(static_cast<std::size_t>(count));
  for (EGLDeviceEXT device : devices) {
    if (!has_extension(query_string(device, EGL_EXTENSIONS), "EGL_MESA_device_software"))
      return false;
  }
  return !devices.empty();
}

}  // namespace pelmora::platform::gtk
