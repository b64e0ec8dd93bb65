#include "platform/gtk/file_drop.hpp"

#include <string>
#include <vector>

#include "platform/gtk/gobject_ptr.hpp"

namespace pelmora::platform::gtk {
namespace {

// A drag that one of our own widgets started is the page's; any other comes from outside.
bool from_outside(GdkDragContext* drag) {
  return gtk_drag_get_source_widget(drag) == nullptr;
}

void report(WindowRecord& record, FileDropEvent event) {
  if (record.on_file_drop)
    record.on_file_drop(event);
}

std::vector<std::string> file_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  const GStrvPtr uris(gtk_selection_data_get_uris(data));
  if (!uris)
    return paths;
  for (gchar** uri = uris.get(); *uri != nullptr; ++uri) {
    if (const GCharPtr path{g_filename_from_uri(*uri, nullptr, nullptr)})
      paths.emplace_back(path.get());
  }
  return paths;
}

gboolean on_motion(GtkWidget* view, GdkDragContext* drag, gint x, gint y, guint time,
                   gpointer data) {
  if (!from_outside(drag))
    return FALSE;
  auto& record = *static_cast<WindowRecord*>(data);
  if (!record.drag_inside) {
    record.drag_inside = true;
    // Entered is reported once the paths are known (drag-data-received).
    record.drop_pending = false;
    gtk_drag_get_data(view, drag, gdk_atom_intern_static_string("text/uri-list"), time);
  } else {
    report(record, {FileDropEvent::Kind::over, {}, x, y});
  }
  record.drag_x = x;
  record.drag_y = y;
  gdk_drag_status(drag, GDK_ACTION_COPY, time);
  return TRUE;  // the web view's own handler never sees it
}

void on_leave(GtkWidget* view, GdkDragContext* drag, guint, gpointer data) {
  if (!from_outside(drag))
    return;
  g_signal_stop_emission_by_name(view, "drag-leave");
  auto& record = *static_cast<WindowRecord*>(data);
  // GTK sends a leave before every drop; only a leave without a drop is one.
  record.drag_inside = false;
  if (!record.drop_pending)
    report(record, {FileDropEvent::Kind::left, {}, 0, 0});
}

gboolean on_drop(GtkWidget*, GdkDragContext* drag, gint x, gint y, guint time, gpointer data) {
  if (!from_outside(drag))
    return FALSE;
  auto& record = *static_cast<WindowRecord*>(data);
  record.drop_pending = true;
  report(record, {FileDropEvent::Kind::dropped, record.drag_paths, x, y});
  gtk_drag_finish(drag, FALSE, FALSE, time);
  record.drag_paths.clear();
  return TRUE;
}

void on_data(GtkWidget* view, GdkDragContext* drag, gint, gint, GtkSelectionData* selection, guint,
             guint, gpointer data) {
  if (!from_outside(drag))
    return;
  g_signal_stop_emission_by_name(view, "drag-data-received");
  auto& record = *static_cast<WindowRecord*>(data);
  record.drag_paths = file_paths(selection);
  report(record, {FileDropEvent::Kind::entered, record.drag_paths, record.drag_x, record.drag_y});
}

}  // namespace

void install_file_drop(WindowRecord& record) {
  GtkWidget* view = GTK_WIDGET(record.view);
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), &record);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), &record);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), &record);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), &record);
}

}  // namespace pelmora::platform::gtk
