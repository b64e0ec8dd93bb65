#include "app/backend/backend_request.hpp"

#include "app/backend/base64.hpp"
#include "app/backend/http/header_lines.hpp"
#include "app/backend/http/redirect.hpp"
#include "app/backend/http/reply_headers.hpp"
#include "app/backend/http/url.hpp"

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

  auto parsed = parse_url(url);
  if (!parsed)
    return std::unexpected(url + ": Bad URL: " + parsed.error().reason);
  Url address = std::move(*parsed);

  for (int followed = 0;; ++followed) {
    const std::vector<std::string> lines = client_header_lines(*forwarded);
    auto transfer = Transfer::start(
        TransferRequest{method, url, &address, body ? &*body : nullptr, &lines}, options);
    if (!transfer)
      return std::unexpected(std::move(transfer.error()));
    if (is_redirect_status(transfer->status())) {
      // The count is checked before anything else about the reply.
      if (followed == kMaxRedirects - 1) {
        return std::unexpected(url + ": Too Many Redirects: reached max redirects (" +
                               std::to_string(kMaxRedirects) + ")");
      }
      const auto location = first_header_value(transfer->headers(), "location");
      auto next_method = redirect_method(transfer->status(), method);
      if (location && next_method) {
        auto next = resolve_location(address, url, *location);
        if (!next)
          return std::unexpected(std::move(next.error()));
        // The redirect's body is never read: its connection closes with the transfer.
        address = std::move(*next);
        url = address.href();
        method = std::move(*next_method);
        body.reset();
        drop_lines_for_redirect(*forwarded);
        continue;
      }
    }

    Base64Body reply_body;
    auto decoded = transfer->read_body(reply_body);
    if (!decoded)
      return std::unexpected(std::move(decoded.error()));
    FetchResponse response;
    response.status = transfer->status();
    response.headers = collect_reply_headers(transfer->headers(), *decoded);
    response.body = std::move(reply_body).finish();
    return response;
  }
}

}  // namespace pelmora
