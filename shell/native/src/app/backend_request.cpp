#include "app/backend_request.hpp"

#include "app/base64.hpp"
#include "app/http_header_lines.hpp"
#include "app/http_redirect.hpp"
#include "app/http_reply_headers.hpp"

namespace pelmora {

std::expected<FetchResponse, std::string> perform_backend_request(std::string method,
                                                                  std::string url,
                                                                  std::optional<std::string> body,
                                                                  std::optional<HeaderMap> headers,
                                                                  const ExchangeOptions& options) {
  // The method and every line are checked before anything goes over the network.
  if (auto method_ok = check_method(method); !method_ok)
    return std::unexpected(std::move(method_ok.error()));
  auto forwarded = forwarded_header_lines(headers ? &*headers : nullptr);
  if (!forwarded)
    return std::unexpected(std::move(forwarded.error()));
  headers.reset();

  TransferReply reply;
  for (int followed = 0;; ++followed) {
    const std::vector<std::string> lines = client_header_lines(*forwarded);
    auto sent =
        perform_transfer(TransferRequest{method, url, body ? &*body : nullptr, &lines}, options);
    if (!sent)
      return std::unexpected(std::move(sent.error()));
    reply = std::move(*sent);
    if (!is_redirect_status(reply.status))
      break;
    // The count is checked before anything else about the reply.
    if (followed == kMaxRedirects - 1) {
      return std::unexpected(url + ": Too Many Redirects: reached max redirects (" +
                             std::to_string(kMaxRedirects) + ")");
    }
    const auto location = first_header_value(reply.headers, "location");
    if (!location)
      break;
    auto next_method = redirect_method(reply.status, method);
    if (!next_method)
      break;
    auto next_url = resolve_location(url, *location);
    if (!next_url)
      return std::unexpected(std::move(next_url.error()));
    url = std::move(*next_url);
    method = std::move(*next_method);
    body.reset();
    drop_lines_for_redirect(*forwarded);
  }

  FetchResponse response;
  response.status = reply.status;
  response.headers = collect_reply_headers(reply.headers, reply.gzip_decoded);
  // Room for the JSON text around the Base64 text, so that it can be written in place.
  std::size_t spare = 64;
  for (const auto& [name, value] : response.headers)
    spare += 2 * (name.size() + value.size()) + 8;
  response.body = base64_encode(reply.body.view(), spare);
  reply.body = {};
  return response;
}

}  // namespace pelmora
