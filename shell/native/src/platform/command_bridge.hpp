#pragma once
// The road of one page call once the web view has handed it over: the permission check, then
// the facility that owns the command, or the program's own dispatcher.
#include "platform/app_handle.hpp"
#include "platform/invocation.hpp"

namespace pelmora::platform {

class WindowInfo;

// Answers the invocation's reply exactly once, now or (through a facility or the dispatcher)
// later. `window` is the calling window, or null when it is not known.
void route_invocation(const AppHandle& app, Invocation invocation, WindowInfo* window);

}  // namespace pelmora::platform
