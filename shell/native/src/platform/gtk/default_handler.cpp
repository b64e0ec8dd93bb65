// The desktop's default handler for an address, through GIO: the user's browser for http and
// https, the mail program for mailto, and so on, as the desktop's MIME associations say.
#include <gio/gio.h>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/link_opener.hpp"

namespace pelmora::platform {
namespace {

using gtk::GCharPtr;
using gtk::GErrorPtr;
using gtk::GObjectPtr;

std::string take_message(GError* raw) {
  const GErrorPtr error(raw);
  return error ? std::string(error->message) : std::string("the desktop could not open it");
}

}  // namespace

// Runs on the calling thread and returns once the desktop has accepted or refused the address.
std::expected<void, std::string> open_with_default_handler(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error) != FALSE)
    return {};
  return std::unexpected("Failed to open " + uri + ": " + take_message(error));
}

// Opens the folder that holds `path` in the default file manager.
std::expected<void, std::string> reveal_in_file_manager(const std::string& path) {
  const GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  if (g_file_query_exists(file.get(), nullptr) == FALSE) {
    return std::unexpected("Failed to reveal " + path + ": it does not exist");
  }
  const GObjectPtr<GFile> parent(g_file_get_parent(file.get()));
  if (!parent)
    return std::unexpected("Failed to reveal " + path + ": it has no folder");
  const GCharPtr uri(g_file_get_uri(parent.get()));
  return open_with_default_handler(uri.get());
}

}  // namespace pelmora::platform
