#pragma once
// One HTTP request and its reply over a fresh libcurl handle: no redirects followed, no
// decoding but gzip, the body capped.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ca_store.hpp"
#include "app/http_header_lines.hpp"

namespace pelmora {

struct ExchangeOptions {
  // Roots trusted for https; null: the compiled-in set.
  const CaStore* ca_store = nullptr;
  // libcurl "connect-to" entries ("HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT"); empty in the
  // program, used to point a backend name at a loopback server.
  std::vector<std::string> connect_to;
  std::size_t max_body_bytes = MAX_RESPONSE_BYTES;
};

struct TransferRequest {
  std::string_view method;
  std::string_view url;
  const std::string* body = nullptr;  // null: no body
  const std::vector<std::string>* header_lines = nullptr;
};

struct TransferReply {
  std::uint16_t status = 0;
  HeaderLines headers;  // as received (raw names, untrimmed values)
  std::string body;     // decoded from gzip where the reply says so, at most the cap
  bool gzip_decoded = false;
};

// The reply, whatever its status, or the error text.
std::expected<TransferReply, std::string> perform_transfer(const TransferRequest& request,
                                                           const ExchangeOptions& options);

inline constexpr std::size_t kMaxReplyHeaderLines = 100;

}  // namespace pelmora
