// The engine's floor for the start-up benchmark (and the control of the file-drop test): the
// least a GTK program needs to show a page with WebKitGTK — one window, one web view, the page
// loaded from a file, nothing else. Prints, on standard output:
//   "paint <ms since the epoch>"  once the page's first contentful paint is known,
//   "title <text>"                 whenever the page's title changes.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

void print_paint(GObject* view, GAsyncResult* result, gpointer) {
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (value == nullptr)
    return;
  if (jsc_value_is_number(value) && jsc_value_to_double(value) > 0) {
    std::printf("paint %.1f\n", jsc_value_to_double(value));
    std::fflush(stdout);
  } else {
    // Not painted yet: ask again shortly.
    g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
          const char* script =
              "(() => { const e = performance.getEntriesByName('first-contentful-paint')[0];"
              " return e ? performance.timeOrigin + e.startTime : 0; })()";
          webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(data), script, -1, nullptr, nullptr,
                                              nullptr, print_paint, nullptr);
          return G_SOURCE_REMOVE;
        },
        view);
  }
  g_object_unref(value);
}

void on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_COMMITTED)
    return;
  const char* script =
      "(() => { const e = performance.getEntriesByName('first-contentful-paint')[0];"
      " return e ? performance.timeOrigin + e.startTime : 0; })()";
  webkit_web_view_evaluate_javascript(view, script, -1, nullptr, nullptr, nullptr, print_paint,
                                      nullptr);
}

void on_title(WebKitWebView* view, GParamSpec*, gpointer) {
  const char* title = webkit_web_view_get_title(view);
  std::printf("title %s\n", title != nullptr ? title : "");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 2) {
    std::fputs("usage: pelmora_minimal_host URL\n", stderr);
    return 2;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "minimal-host");
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  gtk_window_maximize(GTK_WINDOW(window));
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), nullptr);
  g_signal_connect(view, "notify::title", G_CALLBACK(on_title), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_main();
  return 0;
}
