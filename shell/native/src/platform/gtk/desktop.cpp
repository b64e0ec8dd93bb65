// The desktop's start and its event loop, on GTK.
#include "platform/desktop.hpp"

#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include "app/context/app_context.hpp"
#include "platform/app_state.hpp"
#include "platform/egl_device_report.hpp"
#include "platform/fatal.hpp"
#include "platform/gtk/desktop_state.hpp"
#include "platform/gtk/egl_device_query.hpp"
#include "platform/gtk/engine_environment.hpp"
#include "platform/gtk/engine_lookup.hpp"
#include "platform/gtk/web_context.hpp"

namespace pelmora::platform {
namespace {

gboolean run_setup_hook(gpointer data) {
  const auto& app = *static_cast<const AppHandle*>(data);
  if (const SetupHook hook = app.state()->setup_hook) {
    if (auto done = hook(app); !done) {
      fail_fast("Failed to setup app: error encountered during setup hook: " + done.error());
    }
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

std::expected<std::shared_ptr<DesktopState>, std::string> start_desktop(const AppState& state) {
  // Decided before anything of the engine or the toolkit runs: the engine reads its switches
  // once, and the environment is only changed this early.
  const bool software_rendering = renders_in_software(gtk::egl_device_report());
  if (software_rendering)
    gtk::paint_on_the_cpu();
  // The window class: desktops match it to the desktop entry, which is named after the identifier.
  g_set_prgname(state.context.configuration.identifier.c_str());
  g_set_application_name(state.context.configuration.product_name.c_str());
  // No argv: the program's arguments are not GTK's to read. A plain GTK main loop rather than a
  // GtkApplication, so that every start is a process of its own.
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = std::getenv("DISPLAY");
    return std::unexpected("cannot open the display" +
                           (display != nullptr ? " \"" + std::string(display) + "\""
                                               : std::string(" (DISPLAY is not set)")));
  }
  auto desktop = std::make_shared<DesktopState>();
  desktop->software_rendering = software_rendering;
  // Missing helper programs do not stop the build: the first web view reports it to the user.
  desktop->engine_present = gtk::engine_helpers_present();
  auto context = gtk::make_web_context(state);
  if (!context)
    return std::unexpected(context.error());
  desktop->web_context = std::move(*context);
  return desktop;
}

void run_event_loop(const AppHandle& app) {
  // The handle lives on this frame, which the loop never leaves until the process ends.
  const AppHandle handle = app;
  g_idle_add_full(G_PRIORITY_DEFAULT, run_setup_hook, const_cast<AppHandle*>(&handle), nullptr);
  gtk_main();
  // The last window has gone.
  std::exit(EXIT_SUCCESS);
}

}  // namespace pelmora::platform
