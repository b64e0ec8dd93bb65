/*
 * Answers read-only queries about a GTK window through the WindowInfo interface, converting GTK's
 * logical pixels to device pixels with the widget's scale factor. GtkWindowInfo holds the window
 * through a GObject weak pointer, so GTK nulls the field when the window is destroyed. Every query
 * then falls back to empty, false or default-display answers. Monitor answers go through describe,
 * which scales each monitor's geometry by that monitor's own factor.
 */
#include "platform/gtk/window_info_gtk.hpp"

#include <cmath>
#include <memory>

#include "platform/gtk/gobject_ptr.hpp"

namespace pelmora::platform::gtk {
namespace {

// Non-positive logical sizes become 0 rather than wrapping; 800 logical pixels at scale 2 give
// 1600.
std::uint32_t to_device(int logical, int scale) {
  return logical > 0 ? static_cast<std::uint32_t>(logical) * static_cast<std::uint32_t>(scale) : 0;
}

MonitorInfo describe(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  MonitorInfo info;
  if (const char* model = gdk_monitor_get_model(monitor))
    info.name = model;
  info.size = {to_device(area.width, scale), to_device(area.height, scale)};
  // Positions stay signed and are scaled without clamping, so a monitor left of the primary keeps
  // its negative x.
  info.position = {area.x * scale, area.y * scale};
  info.scale_factor = scale;
  return info;
}

class GtkWindowInfo final : public WindowInfo {
 public:
  explicit GtkWindowInfo(GtkWindow* window) : window_(window) {
    // A weak pointer: the view must neither keep the window alive nor outlive it unsafely.
    if (window_ != nullptr) {
      g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    }
  }
  // The weak pointer must be unregistered while the window lives, or GObject would later write
  // into this destroyed object.
  ~GtkWindowInfo() override {
    if (window_ != nullptr) {
      g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    }
  }
  GtkWindowInfo(const GtkWindowInfo&) = delete;
  GtkWindowInfo& operator=(const GtkWindowInfo&) = delete;

  std::string title() const override {
    const char* title = window_ ? gtk_window_get_title(window_) : nullptr;
    return title ? title : "";
  }
  double scale_factor() const override { return scale(); }

  bool is_maximized() const override { return window_ && gtk_window_is_maximized(window_); }
  bool is_minimized() const override { return has_state(GDK_WINDOW_STATE_ICONIFIED); }
  bool is_fullscreen() const override { return has_state(GDK_WINDOW_STATE_FULLSCREEN); }
  bool is_focused() const override { return window_ && gtk_window_is_active(window_); }
  bool is_visible() const override { return window_ && gtk_widget_is_visible(widget()); }
  bool is_decorated() const override { return window_ && gtk_window_get_decorated(window_); }
  bool is_resizable() const override { return window_ && gtk_window_get_resizable(window_); }
  bool is_closable() const override { return window_ && gtk_window_get_deletable(window_); }
  bool is_enabled() const override { return window_ && gtk_widget_get_sensitive(widget()); }
  bool is_always_on_top() const override { return has_state(GDK_WINDOW_STATE_ABOVE); }

  PhysicalSize inner_size() const override {
    if (window_ == nullptr)
      return {};
    // Measures the child's allocation when the window has one, otherwise the window's own size;
    // both are logical and are scaled below.
    GtkWidget* content = gtk_bin_get_child(GTK_BIN(window_));
    int width = 0;
    int height = 0;
    if (content != nullptr) {
      width = gtk_widget_get_allocated_width(content);
      height = gtk_widget_get_allocated_height(content);
    } else {
      gtk_window_get_size(window_, &width, &height);
    }
    return {to_device(width, scale()), to_device(height, scale())};
  }
  PhysicalSize outer_size() const override {
    // Frame extents include the window manager's decorations; with no GdkWindow yet they stay
    // zero, giving 0 × 0.
    const GdkRectangle frame = frame_extents();
    return {to_device(frame.width, scale()), to_device(frame.height, scale())};
  }
  PhysicalPosition inner_position() const override {
    GdkWindow* gdk = gdk_window();
    int x = 0;
    int y = 0;
    if (gdk != nullptr)
      gdk_window_get_origin(gdk, &x, &y);
    return {x * scale(), y * scale()};
  }
  PhysicalPosition outer_position() const override {
    const GdkRectangle frame = frame_extents();
    return {frame.x * scale(), frame.y * scale()};
  }

  std::optional<MonitorInfo> current_monitor() const override {
    GdkWindow* gdk = gdk_window();
    if (gdk == nullptr)
      return std::nullopt;
    // Only a realised window has a GdkWindow, so before that there is no current monitor.
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk);
    return monitor ? std::optional(describe(monitor)) : std::nullopt;
  }
  std::optional<MonitorInfo> primary_monitor() const override {
    // After the window is destroyed the default display is used, so monitor queries keep working.
    GdkDisplay* display = window_ ? gtk_widget_get_display(widget()) : gdk_display_get_default();
    if (display == nullptr)
      return std::nullopt;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // Displays without a designated primary monitor (plain X servers) list it first.
    if (monitor == nullptr)
      monitor = gdk_display_get_monitor(display, 0);
    return monitor ? std::optional(describe(monitor)) : std::nullopt;
  }
  std::vector<MonitorInfo> available_monitors() const override {
    GdkDisplay* display = window_ ? gtk_widget_get_display(widget()) : gdk_display_get_default();
    std::vector<MonitorInfo> monitors;
    const int count = display ? gdk_display_get_n_monitors(display) : 0;
    for (int i = 0; i < count; ++i)
      monitors.push_back(describe(gdk_display_get_monitor(display, i)));
    return monitors;
  }
  std::string theme() const override {
    GtkSettings* settings =
        window_ ? gtk_widget_get_settings(widget()) : gtk_settings_get_default();
    if (settings == nullptr)
      return "light";
    gboolean prefer_dark = FALSE;
    gchar* raw_name = nullptr;
    // The theme name comes back as a newly allocated copy, which is handed to GCharPtr.
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &raw_name, nullptr);
    const GCharPtr name(raw_name);
    // Dark variants of GTK themes are named "…-dark" (e.g. "Adwaita-dark").
    const std::string theme_name = name ? name.get() : "";
    // Either the preference flag or the theme-name suffix makes it dark; the suffix match is
    // case-sensitive, so only these two spellings count.
    const bool dark = prefer_dark || theme_name.ends_with("-dark") || theme_name.ends_with("-Dark");
    return dark ? "dark" : "light";
  }

 private:
  GtkWidget* widget() const { return GTK_WIDGET(window_); }
  GdkWindow* gdk_window() const { return window_ ? gtk_widget_get_window(widget()) : nullptr; }
  // Scale 1 without a window keeps the conversions an identity.
  int scale() const { return window_ ? gtk_widget_get_scale_factor(widget()) : 1; }
  // An unrealised or destroyed window has no GdkWindow and reports no state flags.
  bool has_state(GdkWindowState flag) const {
    GdkWindow* gdk = gdk_window();
    return gdk != nullptr && (gdk_window_get_state(gdk) & flag) != 0;
  }
  GdkRectangle frame_extents() const {
    GdkRectangle frame{};
    if (GdkWindow* gdk = gdk_window())
      gdk_window_get_frame_extents(gdk, &frame);
    return frame;
  }

  // Set to null by GObject when the window is finalised, through the weak pointer registered in
  // the constructor.
  GtkWindow* window_;
};

}  // namespace

// A null window is accepted: no weak pointer is registered and every query answers as for a
// destroyed window.
std::unique_ptr<WindowInfo> make_window_info(GtkWindow* window) {
  return std::make_unique<GtkWindowInfo>(window);
}

}  // namespace pelmora::platform::gtk
