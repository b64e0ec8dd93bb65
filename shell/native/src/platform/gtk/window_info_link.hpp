#pragma once
// The read-only view of a window that facility commands receive.
#include <gtk/gtk.h>

#include <memory>

#include "platform/gtk/window_info_gtk.hpp"

namespace pelmora::platform::gtk {

inline std::shared_ptr<WindowInfo> window_info_for(GtkWindow* window) {
  return std::shared_ptr<WindowInfo>(make_window_info(window));
}

}  // namespace pelmora::platform::gtk
