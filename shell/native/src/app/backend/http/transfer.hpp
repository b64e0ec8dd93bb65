#pragma once
// One HTTP/1.1 request and its reply on a connection of its own: no redirects followed, no
// decoding but gzip, the body capped. The head of the reply comes first; its body is read only
// when the caller takes the reply as final, so a redirect's body is never waited for.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/backend/http/body_consumer.hpp"
#include "app/backend/http/connection.hpp"
#include "app/backend/http/exchange_options.hpp"
#include "app/backend/http/header_lines.hpp"
#include "app/backend/http/reply_reader.hpp"
#include "app/backend/http/url.hpp"

namespace pelmora {

struct TransferRequest {
  std::string_view method;            // an HTTP token
  std::string_view url;               // the address as the caller knows it, for error texts
  const Url* address = nullptr;       // the same address, parsed
  const std::string* body = nullptr;  // null: no body
  // Complete header lines ("Name: value"), each checked already; Host and Content-Length are
  // the transfer's own.
  const std::vector<std::string>* header_lines = nullptr;
};

class Transfer {
 public:
  // Sends the request and reads the head of the reply, interim (1xx) replies skipped.
  static std::expected<Transfer, std::string> start(const TransferRequest& request,
                                                    const ExchangeOptions& options);

  [[nodiscard]] std::uint16_t status() const { return status_; }
  // As received: raw names, untrimmed values.
  [[nodiscard]] const HeaderLines& headers() const { return headers_; }

  // Reads the body into `body`, decoded where the reply is gzip; true when it was decoded. On an
  // error, what `body` was given so far is no result. A transfer dropped without this closes its
  // connection with the body unread.
  std::expected<bool, std::string> read_body(BodyConsumer& body);

 private:
  Transfer(std::string url, bool head_request, std::size_t max_body_bytes,
           std::unique_ptr<HttpConnection> connection);

  std::string url_;
  bool head_request_;
  std::size_t max_body_bytes_;
  std::unique_ptr<HttpConnection> connection_;  // on the heap: the reader points at it
  ReplyReader reader_;
  std::uint16_t status_ = 0;
  HeaderLines headers_;
};

}  // namespace pelmora
