#include "platform/gtk/scheme_handler.hpp"

#include <libsoup/soup.h>

#include <string>
#include <string_view>

#include "app/embedded/asset_server.hpp"
#include "app/embedded/embedded_files.hpp"
#include "pelmora/build_config.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace pelmora::platform::gtk {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void answer(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& files = *static_cast<const EmbeddedFileSet*>(user_data);
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  const std::string origin(APP_ORIGIN);
  // Only the one origin is the application's; another host under the scheme is nothing.
  if (!uri.starts_with(origin) || (uri.size() > origin.size() && uri[origin.size()] != '/')) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found"));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  std::string_view path = uri.substr(origin.size());
  const std::string request_path = path.empty() ? std::string("/") : std::string(path);

  AssetResponse reply = answer_request(files, request_path);

  const GBytesPtr bytes(g_bytes_new(reply.body.data(), reply.body.size()));
  const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  const GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(reply.body.size())));
  webkit_uri_scheme_response_set_status(response.get(), reply.status, nullptr);

  // Setting the headers replaces all of them, Content-Type included, so it goes in twice.
  const Owned<SoupMessageHeaders, soup_message_headers_unref> headers(
      soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE));
  for (const auto& [name, value] : reply.headers) {
    soup_message_headers_append(headers.get(), name.c_str(), value.c_str());
    if (equals_ignoring_case(name, "Content-Type")) {
      webkit_uri_scheme_response_set_content_type(response.get(), value.c_str());
    }
  }
  // The response takes its own reference (transfer full), so it gets one.
  webkit_uri_scheme_response_set_http_headers(response.get(),
                                              soup_message_headers_ref(headers.get()));
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, const EmbeddedFileSet& files) {
  const std::string scheme(INTERNAL_SCHEME);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), answer,
                                         const_cast<EmbeddedFileSet*>(&files), nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context), scheme.c_str());
}

}  // namespace pelmora::platform::gtk
