#include "platform/gtk/egl_device_query.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstddef>
#include <vector>

namespace pelmora::platform::gtk {
namespace {

template <typename Function>
Function egl_function(const char* name) {
  return reinterpret_cast<Function>(eglGetProcAddress(name));
}

}  // namespace

EglDeviceReport egl_device_report() {
  // Listing the devices opens no display and makes no context. It is not free, though: on the
  // first query the GL vendor-neutral dispatch (libglvnd) loads every installed vendor's EGL
  // library (Mesa's, NVIDIA's, ...), and each of them looks for the devices it can drive; that
  // is what makes the list the drivers' own answer, GPUs under any vendor's driver included.
  EglDeviceReport report;
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  report.enumeration = client != nullptr && lists_extension(client, "EGL_EXT_device_enumeration");
  if (!report.enumeration)
    return report;
  const auto query_devices = egl_function<PFNEGLQUERYDEVICESEXTPROC>("eglQueryDevicesEXT");
  const auto query_string = egl_function<PFNEGLQUERYDEVICESTRINGEXTPROC>("eglQueryDeviceStringEXT");
  report.functions = query_devices != nullptr && query_string != nullptr;
  if (!report.functions)
    return report;
  EGLint count = 0;
  if (query_devices(0, nullptr, &count) != EGL_TRUE || count < 0)
    return report;
  std::vector<EGLDeviceEXT> devices(static_cast<std::size_t>(count));
  if (count > 0 && query_devices(count, devices.data(), &count) != EGL_TRUE)
    return report;
  devices.resize(static_cast<std::size_t>(count));
  auto& listed = report.devices.emplace();
  for (EGLDeviceEXT device : devices) {
    const char* extensions = query_string(device, EGL_EXTENSIONS);
    listed.push_back(extensions != nullptr ? std::optional<std::string>(extensions) : std::nullopt);
  }
  return report;
}

}  // namespace pelmora::platform::gtk
