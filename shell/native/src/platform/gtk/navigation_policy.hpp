#pragma once
// Which navigations a window's web view may carry out, and no new windows at all.
#include "platform/gtk/desktop_state.hpp"

namespace pelmora::platform::gtk {

void install_navigation_policy(WindowRecord& record);

}  // namespace pelmora::platform::gtk
