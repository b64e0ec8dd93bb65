#include "app/backend/backend_request.hpp"

#include "app/backend/base64.hpp"
#include "app/backend/http/header_lines.hpp"
#include "app/backend/http/redirect.hpp"
#include "app/backend/http/reply_headers.hpp"

namespace pelmora {
namespace {

// Room left after the Base64 text for the JSON text around it, so that the answer can be written
// in the same buffer; ample for any ordinary set of reply headers (more only costs a copy).
constexpr std::size_t kJsonRoom = 16 * 1024;

// The body's Base64 text, written as the bytes arrive: the bytes themselves are never held.
class Base64Body final : public BodyConsumer {
 public:
  void expect(std::uint64_t length) override {
    text_.reserve(static_cast<std::size_t>(length), kJsonRoom);
  }
  void append(std::string_view bytes) override { text_.append(bytes); }
  std::string finish() && { return std::move(text_).finish(); }

 private:
  Base64Writer text_;
};

}  // namespace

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
  Base64Body reply_body;
  for (int followed = 0;; ++followed) {
    const std::vector<std::string> lines = client_header_lines(*forwarded);
    reply_body = {};
    auto sent = perform_transfer(TransferRequest{method, url, body ? &*body : nullptr, &lines},
                                 options, reply_body);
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
  response.body = std::move(reply_body).finish();
  return response;
}

}  // namespace pelmora
