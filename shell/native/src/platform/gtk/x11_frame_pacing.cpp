// Workaround for cairo's X11 shared-memory pools growing without bound under a web view that
// repaints itself whole, every frame (cairo 1.16, WebKitGTK 2.50 with GTK 3).
//
// Without a GPU the engine hands each frame to the window as an image in shared memory, and
// its GTK 3 view paints that whole image on every frame, damage or not. Cairo's xlib back end
// copies every image it sends to the X server into a shared-memory pool (64 MiB for a
// full-window frame) and only reuses a block once it has heard that the server has handled
// the request; until it reads that, it opens another pool. With the page's particle canvas
// animating, a busy X server falls a few frames behind and cairo ends up holding several pools
// at once, about 60 MiB each, resident for the life of the process. Waiting for the server
// after each frame keeps a single pool in use: the frames the server could not draw in time
// were never shown anyway, so the picture and its pace stay as they were.
//
// It can go when the view stops painting through cairo to X11: with GTK 4 (the engine then
// hands GDK textures with their damage) or once the GTK 3 view paints only damaged areas.
#include "platform/gtk/x11_frame_pacing.hpp"

#include <gdk/gdkx.h>

namespace pelmora::platform::gtk {
namespace {

void wait_for_x_server(GdkFrameClock*, gpointer display) {
  gdk_display_sync(static_cast<GdkDisplay*>(display));
}

void on_realize(GtkWidget* window, gpointer) {
  GdkFrameClock* clock = gdk_window_get_frame_clock(gtk_widget_get_window(window));
  g_signal_connect(clock, "after-paint", G_CALLBACK(wait_for_x_server),
                   gtk_widget_get_display(window));
}

}  // namespace

void pace_frames_to_x_server(GtkWidget* window) {
  if (!GDK_IS_X11_DISPLAY(gtk_widget_get_display(window)))
    return;
  g_signal_connect(window, "realize", G_CALLBACK(on_realize), nullptr);
}

}  // namespace pelmora::platform::gtk
