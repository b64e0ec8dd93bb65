#pragma once
// Carries page calls of window.__pelmoraBridge.invoke from the web view to the command bridge and
// their answers back.
#include <webkit2/webkit2.h>

#include "platform/gtk/desktop_state.hpp"

namespace pelmora::platform::gtk {

void install_bridge(WindowRecord& record, WebKitUserContentManager* content);

}  // namespace pelmora::platform::gtk
