#pragma once
// The web engine's library can be installed without the helper programs it starts for every
// web view (web content, network); without them no view can show anything.
#include <string>

namespace pelmora::platform::gtk {

// The folder the engine starts its helper programs from.
[[nodiscard]] std::string engine_helper_directory();

// True when the helper programs are there and executable.
[[nodiscard]] bool engine_helpers_present();

}  // namespace pelmora::platform::gtk
