#include "platform/gtk/caller_origin.hpp"

#include <glib.h>

#include <memory>

#include "platform/gtk/gobject_ptr.hpp"

namespace pelmora::platform::gtk {
namespace {

int default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws")
    return 80;
  if (scheme == "https" || scheme == "wss")
    return 443;
  return -1;
}

}  // namespace

std::string origin_of(std::string_view uri) {
  const std::string text(uri);
  const Owned<GUri, g_uri_unref> parsed(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
  if (!parsed)
    return "null";
  const char* scheme = g_uri_get_scheme(parsed.get());
  const char* host = g_uri_get_host(parsed.get());
  if (scheme == nullptr || host == nullptr || host[0] == '\0')
    return "null";
  const std::string_view host_text(host);
  // IPv6 hosts keep their brackets in an origin.
  const bool ipv6 = host_text.find(':') != std::string_view::npos;
  // GCC 12 at -O3 reports a false -Wrestrict for a one-character literal joined to a string (its
  // bug 105329), here twice: the copies it names are impossible.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
  std::string origin = std::string(scheme) + "://" +
                       (ipv6 ? "[" + std::string(host_text) + "]" : std::string(host_text));
  const int port = g_uri_get_port(parsed.get());
  if (port != -1 && port != default_port(scheme))
    origin += ":" + std::to_string(port);
#pragma GCC diagnostic pop
  return origin;
}

}  // namespace pelmora::platform::gtk
