#pragma once
// Decides, for every navigation of the main window's main frame, whether it may go ahead.
#include <functional>
#include <string>

#include "platform/app_handle.hpp"
#include "platform/parsed_url.hpp"

namespace pelmora {

// Hands an address to the desktop's default handler; what becomes of it does not matter here.
using OpenOperation = std::function<void(const std::string& text)>;

// True allows the navigation. Outside http and https addresses are opened with `open` instead,
// and refused.
[[nodiscard]] bool guard_navigation(const platform::ParsedUrl& url, const OpenOperation& open);

// The same, opening through the application's link-opening facility.
[[nodiscard]] bool guard_navigation(const platform::ParsedUrl& url, const platform::AppHandle& app);

}  // namespace pelmora
