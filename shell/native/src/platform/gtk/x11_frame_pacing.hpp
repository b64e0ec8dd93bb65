#pragma once
// Keeps a window's frames in step with what the X server has drawn (workaround, see the .cpp).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace pelmora::platform::gtk {

// Once `view` has loaded its page, waits after every frame of `window` (the view's toplevel)
// until the X server has handled the frame's requests. Does nothing unless cairo hands the
// window's images to the X server in shared memory.
void pace_frames_to_x_server(GtkWidget* window, WebKitWebView* view);

}  // namespace pelmora::platform::gtk
