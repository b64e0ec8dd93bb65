#pragma once
// The windowing layer beneath the builder: the desktop's start, its event loop and its windows.
// Implemented once per windowing system (platform/gtk/).
#include <expected>
#include <memory>
#include <string>

#include "platform/app_handle.hpp"
#include "platform/window_settings.hpp"

namespace pelmora::platform {

struct AppState;
struct DesktopState;

// Connects to the display, looks up the web engine's helper programs once and prepares the web
// context the windows share (the application's own origin, the data folder of the identifier).
[[nodiscard]] std::expected<std::shared_ptr<DesktopState>, std::string> start_desktop(
    const AppState& state);

// Runs the event loop on the calling thread: on its first turn the setup hook is called; when
// the last window has gone the process ends with status 0.
[[noreturn]] void run_event_loop(const AppHandle& app);

// Creates the native window and its web view and registers both under the settings' label.
[[nodiscard]] std::expected<void, std::string> open_window(const AppHandle& app,
                                                           WindowSettings settings);

}  // namespace pelmora::platform
