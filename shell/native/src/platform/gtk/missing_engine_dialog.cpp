#include "platform/gtk/missing_engine_dialog.hpp"

#include <gtk/gtk.h>

#include <string>

#include "platform/gtk/gobject_ptr.hpp"

namespace pelmora::platform::gtk {
namespace {

// Where Debian users get the engine's runtime for this build.
constexpr const char* DOWNLOAD_ADDRESS = "https://packages.debian.org/bookworm/libwebkit2gtk-4.1-0";

// The link goes to the desktop's default handler, like every address the program hands out.
gboolean open_link(GtkLabel*, gchar* uri, gpointer) {
  g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
  return TRUE;
}

}  // namespace

void show_missing_engine_dialog() {
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                             "Could not find the WebView2 Runtime.");
  gtk_window_set_title(GTK_WINDOW(dialog), "Error");

  const GCharPtr address(g_markup_escape_text(DOWNLOAD_ADDRESS, -1));
  const std::string markup =
      "Make sure it is installed or download it from <a href=\"" + std::string(address.get()) +
      "\">" + address.get() +
      "</a>\n\nYou may have it installed on another user account, but it is not available for "
      "this one.";
  gtk_message_dialog_format_secondary_markup(GTK_MESSAGE_DIALOG(dialog), "%s", markup.c_str());

  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  // GTK 3 message dialogs no longer show the type's icon; the error icon goes beside the text.
  if (GtkWidget* row = gtk_widget_get_parent(area); row != nullptr && GTK_IS_BOX(row)) {
    GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(icon, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(row), icon, 0);
    gtk_widget_show(icon);
  }

  // The secondary text's label is the one carrying the link.
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* item = children; item != nullptr; item = item->next) {
    if (GTK_IS_LABEL(item->data)) {
      g_signal_connect(item->data, "activate-link", G_CALLBACK(open_link), nullptr);
    }
  }
  g_list_free(children);

  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace pelmora::platform::gtk
