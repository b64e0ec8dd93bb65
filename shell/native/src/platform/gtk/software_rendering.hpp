#pragma once
// Whether this machine has anything but the CPU to draw with.
namespace pelmora::platform::gtk {

// True when every graphics device the system's EGL offers is a software renderer (Mesa's
// llvmpipe or softpipe): no GPU is there, so whatever the engine does "on the GPU" runs on the
// CPU. False when any device is hardware, and whenever the answer is not certain.
[[nodiscard]] bool renders_in_software();

}  // namespace pelmora::platform::gtk
