#pragma once
// What the system's EGL says about the devices it could draw with, and whether that means a
// machine without a GPU. Only the answers are here, not the asking (gtk/egl_device_query.cpp),
// so that the decision does not depend on what this machine happens to have.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::platform {

struct EglDeviceReport {
  bool enumeration = false;  // EGL_EXT_device_enumeration among the client extensions
  bool functions = false;    // eglQueryDevicesEXT and eglQueryDeviceStringEXT both found
  // Each device's extension string, absent where EGL gave none; no list when listing failed.
  std::optional<std::vector<std::optional<std::string>>> devices;
};

// Whether `name` is one of the words of an EGL extension string.
[[nodiscard]] bool lists_extension(std::string_view extensions, std::string_view name);

// True when every device is a software renderer (Mesa's llvmpipe or softpipe): no GPU is there,
// so whatever the engine does "on the GPU" runs on the CPU. Mesa lists its software device beside
// the GPUs it drives, so one hardware device is enough for false; and false whenever the report
// leaves the answer open.
[[nodiscard]] bool renders_in_software(const EglDeviceReport& report);

}  // namespace pelmora::platform
