#pragma once
// The shell's standard facilities, in the order in which they are registered and initialised:
// path, event, window, webview, app, resources, image, menu.
#include <memory>
#include <vector>

#include "platform/facility.hpp"

namespace pelmora::platform {

[[nodiscard]] std::vector<std::unique_ptr<Facility>> make_standard_facilities();

}  // namespace pelmora::platform
