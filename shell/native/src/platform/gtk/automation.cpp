#include "platform/gtk/automation.hpp"

#ifdef PELMORA_WEBDRIVER
#include "platform/gtk/gobject_ptr.hpp"
#endif

namespace pelmora::platform::gtk {

#ifdef PELMORA_WEBDRIVER
namespace {

// The driver refuses a session whose browser name differs from what the client asked for.
constexpr const char* AUTOMATION_BROWSER_NAME = "pelmora-publish";

// The program has exactly one view; a session drives that one.
WebKitWebView* existing_view(WebKitAutomationSession*, gpointer context) {
  const Owned<GList, g_list_free> toplevels(gtk_window_list_toplevels());
  WebKitWebView* found = nullptr;
  for (GList* item = toplevels.get(); item != nullptr && found == nullptr; item = item->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
    if (child != nullptr && WEBKIT_IS_WEB_VIEW(child) &&
        webkit_web_view_get_context(WEBKIT_WEB_VIEW(child)) == context) {
      found = WEBKIT_WEB_VIEW(child);
    }
  }
  return found;
}

void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer) {
  const Owned<WebKitApplicationInfo, webkit_application_info_unref> info(
      webkit_application_info_new());
  webkit_application_info_set_name(info.get(), AUTOMATION_BROWSER_NAME);
  webkit_application_info_set_version(info.get(), 1, 0, 0);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(existing_view), context);
}

}  // namespace

bool automation_enabled() {
  return true;
}

void allow_automation(WebKitWebContext* context) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
}

#else

bool automation_enabled() {
  return false;
}
void allow_automation(WebKitWebContext*) {}

#endif

}  // namespace pelmora::platform::gtk
