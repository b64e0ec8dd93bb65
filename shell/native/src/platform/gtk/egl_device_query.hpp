#pragma once
// Asking the system's EGL what this machine has to draw with.
#include "platform/egl_device_report.hpp"

namespace pelmora::platform::gtk {

// The devices the system's EGL lists, with each one's extensions (see egl_device_report.hpp for
// what they mean). Asked once, before the toolkit starts.
[[nodiscard]] EglDeviceReport egl_device_report();

}  // namespace pelmora::platform::gtk
