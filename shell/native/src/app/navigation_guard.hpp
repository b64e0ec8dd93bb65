#pragma once
// Decides, for every navigation of the main window's main frame, whether it may go ahead.
#include "platform/app_handle.hpp"
#include "platform/parsed_url.hpp"

namespace pelmora {

[[nodiscard]] bool guard_navigation(const platform::ParsedUrl& url, const platform::AppHandle& app);

}  // namespace pelmora
