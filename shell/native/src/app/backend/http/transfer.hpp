#pragma once
// One HTTP/1.1 request and its reply on a connection of its own: no redirects followed, no
// decoding but gzip, the body capped.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/backend/fetch_types.hpp"
#include "app/backend/http/body_consumer.hpp"
#include "app/backend/http/exchange_options.hpp"
#include "app/backend/http/header_lines.hpp"

namespace pelmora {

struct TransferRequest {
  std::string_view method;  // an HTTP token
  std::string_view url;
  const std::string* body = nullptr;  // null: no body
  // Complete header lines ("Name: value"), each checked already; Host and Content-Length are
  // the transfer's own.
  const std::vector<std::string>* header_lines = nullptr;
};

struct TransferReply {
  std::uint16_t status = 0;
  HeaderLines headers;  // as received (raw names, untrimmed values)
  bool gzip_decoded = false;
};

// The reply, whatever its status, or the error text. The body goes to `body` as it arrives; on
// an error, what it was given so far is no result.
std::expected<TransferReply, std::string> perform_transfer(const TransferRequest& request,
                                                           const ExchangeOptions& options,
                                                           BodyConsumer& body);

}  // namespace pelmora
