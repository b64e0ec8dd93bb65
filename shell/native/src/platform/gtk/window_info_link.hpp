#pragma once
// The read-only view of a window that facility commands receive.
#include <gtk/gtk.h>

#include <memory>

#if __has_include("platform/gtk/window_info_gtk.hpp")
#include "platform/gtk/window_info_gtk.hpp"
#define PELMORA_HAS_WINDOW_INFO 1
#endif

namespace pelmora::platform {
class WindowInfo;
}

namespace pelmora::platform::gtk {

inline std::shared_ptr<WindowInfo> window_info_for([[maybe_unused]] GtkWindow* window) {
#ifdef PELMORA_HAS_WINDOW_INFO
  return std::shared_ptr<WindowInfo>(make_window_info(window));
#else
  return nullptr;
#endif
}

}  // namespace pelmora::platform::gtk
