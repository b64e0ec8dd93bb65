// Creating a window with its web view, on GTK.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "app/context/app_context.hpp"
#include "pelmora/build_config.hpp"
#include "platform/app_state.hpp"
#include "platform/bridge_script.hpp"
#include "platform/desktop.hpp"
#include "platform/gtk/automation.hpp"
#include "platform/gtk/bridge.hpp"
#include "platform/gtk/desktop_state.hpp"
#include "platform/gtk/file_drop.hpp"
#include "platform/gtk/load_failure.hpp"
#include "platform/gtk/missing_engine_dialog.hpp"
#include "platform/gtk/navigation_policy.hpp"
#include "platform/gtk/window_icon.hpp"
#include "platform/gtk/window_info_link.hpp"
#include "platform/gtk/x11_frame_pacing.hpp"

namespace pelmora::platform {
namespace {

using gtk::WindowRecord;

// A start address inside the application is a path below its own origin.
std::string resolve_start_address(const std::string& address) {
  if (address.find("://") != std::string::npos)
    return address;
  std::string resolved(APP_ORIGIN);
  if (!address.starts_with('/'))
    resolved.push_back('/');
  return resolved + address;
}

GdkRGBA to_gdk(Rgba color) {
  return GdkRGBA{color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0};
}

void paint_window_background(GtkWidget* window, Rgba color) {
  std::array<char, 96> css{};
  std::snprintf(css.data(), css.size(), "window { background-color: rgba(%u,%u,%u,%.4f); }",
                color.red, color.green, color.blue, color.alpha / 255.0);
  const gtk::GObjectPtr<GtkCssProvider> provider(gtk_css_provider_new());
  gtk_css_provider_load_from_data(provider.get(), css.data(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window),
                                 GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

gtk::GObjectPtr<WebKitUserContentManager> make_content_manager(const AppHandle& app,
                                                               const WindowSettings& settings) {
  gtk::GObjectPtr<WebKitUserContentManager> manager(webkit_user_content_manager_new());
  auto add = [&](std::string_view source, WebKitUserContentInjectedFrames frames) {
    if (source.empty())
      return;
    const std::string text(source);
    const Owned<WebKitUserScript, webkit_user_script_unref> script(webkit_user_script_new(
        text.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(manager.get(), script.get());
  };
  // The bridge first: the other scripts may call invoke as soon as they run.
  add(BRIDGE_SCRIPT, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
  for (const auto& script : settings.document_scripts) {
    add(script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
  }
  for (const auto& facility : app.state()->facilities) {
    add(facility->page_script(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
  }
  return manager;
}

void on_view_close(WebKitWebView*, gpointer data) {
  gtk_widget_destroy(GTK_WIDGET(static_cast<WindowRecord*>(data)->window));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_COMMITTED) {
    const gchar* uri = webkit_web_view_get_uri(view);
    static_cast<WindowRecord*>(data)->committed_uri = uri != nullptr ? uri : "";
  }
}

void on_window_destroy(GtkWidget*, gpointer data) {
  auto* record = static_cast<WindowRecord*>(data);
  g_signal_handlers_disconnect_by_data(record->view, record);
  g_signal_handlers_disconnect_by_data(record->window, record);
  DesktopState& desktop = *record->app.state()->desktop;
  desktop.windows.erase(record->label);  // the record goes here
  if (desktop.windows.empty())
    gtk_main_quit();
}

}  // namespace

std::expected<void, std::string> open_window(const AppHandle& app, WindowSettings settings) {
  DesktopState& desktop = *app.state()->desktop;
  if (desktop.windows.contains(settings.label)) {
    return std::unexpected("a window labelled \"" + settings.label + "\" already exists");
  }
  if (!desktop.engine_present) {
    gtk::show_missing_engine_dialog();
    return std::unexpected("the web engine's helper programs were not found");
  }

  auto record = std::make_unique<WindowRecord>();
  record->label = settings.label;
  record->app = app;
  record->on_navigation = std::move(settings.on_navigation);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  record->window = GTK_WINDOW(window);
  gtk_window_set_title(record->window, settings.title.c_str());
  if (settings.inner_size) {
    gtk_window_set_default_size(record->window, settings.inner_size->width,
                                settings.inner_size->height);
  }
  gtk::set_window_icon(record->window, app.context().window_icon);

  const auto content = make_content_manager(app, settings);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", desktop.web_context.get(),
                              "user-content-manager", content.get(), "is-controlled-by-automation",
                              gtk::automation_enabled() ? TRUE : FALSE, nullptr));
  record->view = WEBKIT_WEB_VIEW(view);
  if (settings.background) {
    paint_window_background(window, *settings.background);
    const GdkRGBA color = to_gdk(*settings.background);
    webkit_web_view_set_background_color(record->view, &color);
  }
  if (settings.min_inner_size) {
    // The window cannot become smaller than what its only child asks for.
    gtk_widget_set_size_request(view, settings.min_inner_size->width,
                                settings.min_inner_size->height);
  }
  gtk_container_add(GTK_CONTAINER(window), view);

  WindowRecord* raw = record.get();
  gtk::install_navigation_policy(*raw);
  gtk::install_bridge(*raw, content.get());
  gtk::install_file_drop(*raw);
  gtk::keep_page_on_failed_navigation(raw->view);
  // Frames then reach the window as images, in shared memory where the X server takes them.
  if (desktop.software_rendering)
    gtk::pace_frames_to_x_server(window, raw->view);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), raw);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), raw);
  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), raw);
  raw->info = gtk::window_info_for(raw->window);
  desktop.windows.emplace(settings.label, std::move(record));

  // Restored size first, then maximized: restoring brings the inner size back.
  if (settings.maximized)
    gtk_window_maximize(raw->window);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(raw->view, resolve_start_address(settings.start_address).c_str());
  return {};
}

}  // namespace pelmora::platform
