/*
 * Wraps the icon's RGBA bytes in a GdkPixbuf and sets it on the window unless the icon is absent
 * or malformed.
 */
#include "platform/gtk/window_icon.hpp"

#include "platform/gtk/gobject_ptr.hpp"

namespace pelmora::platform::gtk {

void set_window_icon(GtkWindow* window, const std::optional<WindowIcon>& icon) {
  // A 16 × 16 icon needs exactly 1024 bytes; any other length leaves the window's icon as it was.
  if (!icon || icon->width == 0 || icon->height == 0 ||
      icon->rgba.size() != std::size_t{icon->width} * icon->height * 4) {
    return;
  }
  const GBytesPtr bytes(g_bytes_new(icon->rgba.data(), icon->rgba.size()));
  const GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_bytes(
      bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon->width),
      static_cast<int>(icon->height), static_cast<int>(icon->width * 4)));
  gtk_window_set_icon(window, pixbuf.get());
}

}  // namespace pelmora::platform::gtk
