#include "platform/gtk/load_failure.hpp"

namespace pelmora::platform::gtk {
namespace {

constexpr const char* kHasPage = "pelmora-has-committed-page";

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer /*data*/) {
  if (event == WEBKIT_LOAD_COMMITTED)
    g_object_set_data(G_OBJECT(view), kHasPage, view);
}

gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent event, gchar* /*uri*/,
                        GError* /*error*/, gpointer /*data*/) {
  const bool before_commit = event != WEBKIT_LOAD_COMMITTED && event != WEBKIT_LOAD_FINISHED;
  const bool page_shown = g_object_get_data(G_OBJECT(view), kHasPage) != nullptr;
  // TRUE stops the engine's default handler, which would load its error page.
  return before_commit && page_shown ? TRUE : FALSE;
}

}  // namespace

void keep_page_on_failed_navigation(WebKitWebView* view) {
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), nullptr);
}

}  // namespace pelmora::platform::gtk
