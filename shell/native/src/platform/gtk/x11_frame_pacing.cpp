// Workaround for cairo's X11 shared-memory pools growing without bound under a web view that
// repaints itself whole, every frame (cairo 1.16, WebKitGTK 2.50 with GTK 3).
//
// Without a GPU the engine hands each frame to the window as an image in shared memory, and
// its GTK 3 view paints that whole image on every frame, damage or not. Cairo's xlib back end
// does that paint on the CPU, in a shared-memory image of the whole window taken from a pool of
// 64 MiB, and gives the block back only once it has heard that the X server is done with it;
// when no block is free it opens another pool. With the page's particle canvas animating, a
// busy X server falls a few frames behind and cairo ends up holding several pools at once,
// about 60 MiB each, resident for the life of the process. Waiting for the server after each
// frame keeps one block of one pool in use. The next frame then starts once the server has
// drawn this one, which on a local connection it would not have done much sooner: the frame
// rate stays as it was, and the screen no longer trails the page by a frame or more. The
// waiting starts once the page has loaded: while it loads, the few frames go straight through,
// and a wait would only hold up the requests the main thread answers for the page, and its
// first paint.
//
// Cairo takes its images from those pools wherever its own test of MIT-SHM passes: the server
// has the extension and attaches a small segment of ours, through the connection cairo draws on.
// The server does that for a client on its Unix socket, the program or a relay in front of a TCP
// display (ssh -X to this host, socat), and refuses it to a client over TCP. Where the test fails
// (over TCP, a server without the extension) each frame goes through the connection itself,
// nothing piles up, and a wait per frame would only cost a round trip: over a network, half the
// frame rate. So the wait goes wherever cairo's own test passes, made the same way on the same
// connection, because that is exactly where cairo uses the pools.
//
// It can go when the view stops painting through cairo to X11: with GTK 4 (the engine then
// hands GDK textures with their damage) or once the GTK 3 view paints only damaged areas.
#include "platform/gtk/x11_frame_pacing.hpp"

#include "platform/gtk/x11_shared_memory.hpp"

namespace pelmora::platform::gtk {
namespace {

void wait_for_x_server(GdkFrameClock*, gpointer display) {
  gdk_display_sync(static_cast<GdkDisplay*>(display));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer window) {
  if (event != WEBKIT_LOAD_FINISHED)
    return;
  // Once is enough: the frame clock stays the window's for its life.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(on_load_changed), window);
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  if (native == nullptr)
    return;
  g_signal_connect(gdk_window_get_frame_clock(native), "after-paint", G_CALLBACK(wait_for_x_server),
                   gtk_widget_get_display(GTK_WIDGET(window)));
}

}  // namespace

void pace_frames_to_x_server(GtkWidget* window, WebKitWebView* view) {
  if (!x11_shared_memory_usable(gtk_widget_get_display(window)))
    return;
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), window);
}

}  // namespace pelmora::platform::gtk
