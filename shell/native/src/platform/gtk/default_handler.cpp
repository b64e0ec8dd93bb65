// The desktop's default handler for an address, through GIO: the user's browser for http and
// https, the mail program for mailto, and so on, as the desktop's MIME associations say.
#include <gio/gio.h>

#include <memory>

#include "platform/link_opener.hpp"

namespace pelmora::platform {
namespace {

struct ErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
struct ObjectUnref {
  void operator()(void* o) const { g_object_unref(o); }
};
struct CharFree {
  void operator()(char* s) const { g_free(s); }
};

std::string take_message(GError* raw) {
  const std::unique_ptr<GError, ErrorFree> error(raw);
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
  const std::unique_ptr<GFile, ObjectUnref> file(g_file_new_for_path(path.c_str()));
  if (g_file_query_exists(file.get(), nullptr) == FALSE) {
    return std::unexpected("Failed to reveal " + path + ": it does not exist");
  }
  const std::unique_ptr<GFile, ObjectUnref> parent(g_file_get_parent(file.get()));
  if (!parent)
    return std::unexpected("Failed to reveal " + path + ": it has no folder");
  const std::unique_ptr<char, CharFree> uri(g_file_get_uri(parent.get()));
  return open_with_default_handler(uri.get());
}

}  // namespace pelmora::platform
