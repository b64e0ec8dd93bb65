#pragma once
// The GTK side of the read-only window view that facility commands receive.
#include <gtk/gtk.h>

#include <memory>

#include "platform/window_info.hpp"

namespace pelmora::platform::gtk {

// Follows `window` without keeping it alive; once it is destroyed every query answers as for a
// hidden, empty window.
[[nodiscard]] std::unique_ptr<WindowInfo> make_window_info(GtkWindow* window);

}  // namespace pelmora::platform::gtk
