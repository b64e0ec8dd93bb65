#pragma once
// The hook the event loop calls once, on its first turn, to create the program's windows.
#include <expected>
#include <string>

#include "platform/app_handle.hpp"

namespace pelmora::platform {

// Returns the description of what went wrong; the shell then ends the process.
using SetupHook = std::expected<void, std::string> (*)(const AppHandle& app);

}  // namespace pelmora::platform
