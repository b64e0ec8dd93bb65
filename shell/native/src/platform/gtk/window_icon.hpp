#pragma once
// Gives a window the application's default icon, when there is one.
#include <gtk/gtk.h>

#include <optional>

#include "app/context/app_context.hpp"

namespace pelmora::platform::gtk {

// Without an icon the window keeps the desktop's default.
void set_window_icon(GtkWindow* window, const std::optional<WindowIcon>& icon);

}  // namespace pelmora::platform::gtk
