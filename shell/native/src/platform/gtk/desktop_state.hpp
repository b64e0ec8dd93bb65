#pragma once
// The GTK layer's part of the running application: the shared web context and the open windows.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app_handle.hpp"
#include "platform/file_drop_event.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/window_settings.hpp"

namespace pelmora::platform {
class WindowInfo;
}

namespace pelmora::platform::gtk {

// One open window. Its address is the user data of the window's and view's signal handlers,
// which are disconnected before the record goes.
struct WindowRecord {
  std::string label;
  AppHandle app;
  GtkWindow* window = nullptr;       // owned by GTK's list of toplevels until destroyed
  WebKitWebView* view = nullptr;     // owned by the window
  NavigationHandler on_navigation;   // holds its own application handle; dropped with the view
  std::string committed_uri;         // what the view has committed, for the bridge's caller checks
  std::shared_ptr<WindowInfo> info;  // read-only view of the window for facility commands

  // A file drag from outside over the window; nothing in the program listens yet.
  std::function<void(const FileDropEvent&)> on_file_drop;
  bool drag_inside = false;
  bool drop_pending = false;
  int drag_x = 0;
  int drag_y = 0;
  std::vector<std::string> drag_paths;
};

}  // namespace pelmora::platform::gtk

namespace pelmora::platform {

struct DesktopState {
  gtk::GObjectPtr<WebKitWebContext> web_context;
  bool engine_present = false;
  bool software_rendering = false;  // no GPU: see egl_device_report.hpp
  std::map<std::string, std::unique_ptr<gtk::WindowRecord>, std::less<>> windows;
};

}  // namespace pelmora::platform
