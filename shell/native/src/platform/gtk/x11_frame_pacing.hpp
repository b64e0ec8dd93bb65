#pragma once
// Keeps a window's frames in step with what the X server has drawn (workaround, see the .cpp).
#include <gtk/gtk.h>

namespace pelmora::platform::gtk {

// After every frame of `window`, waits until the X server has handled the frame's requests.
// Does nothing on a display that is not X11.
void pace_frames_to_x_server(GtkWidget* window);

}  // namespace pelmora::platform::gtk
