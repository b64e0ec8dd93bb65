#pragma once
// What the running application owns for the life of the process. Only the shell's own code
// reaches inside; everybody else goes through AppHandle.
#include <memory>
#include <vector>

#include "app/context/app_context.hpp"
#include "platform/app_handle.hpp"
#include "platform/facility.hpp"
#include "platform/invocation.hpp"
#include "platform/setup_hook.hpp"

namespace pelmora::platform {

struct DesktopState;  // the windowing layer's own part (windows, web context)

struct AppState {
  explicit AppState(AppContext app_context) : context(std::move(app_context)) {}

  AppContext context;
  // Registration order; the bridge finds facilities by name.
  std::vector<std::unique_ptr<Facility>> facilities;
  CommandDispatcher dispatcher = nullptr;
  SetupHook setup_hook = nullptr;
  std::shared_ptr<DesktopState> desktop;
};

}  // namespace pelmora::platform
