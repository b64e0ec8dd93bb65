#pragma once
// One connection to an address's host, opened by libcurl with the exchange's settings (the
// connect timeout, the trusted roots, no proxy, HTTP/1.1 as the only protocol offered over TLS).
// The HTTP messages on it are the exchange's own, so that what goes over the wire is exactly what
// the exchange writes, and the reply is read as it arrived.
#include <curl/curl.h>

#include <array>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/backend/http/exchange_options.hpp"
#include "app/backend/http/url.hpp"
#include "platform/owned.hpp"

namespace pelmora {

// A failed read or write on an open connection.
struct IoError {
  std::string message;  // libcurl's or the TLS layer's words
  int os_error = 0;     // errno behind it; 0 when none
  // The operating system's words for `os_error` where there is one, else the message.
  [[nodiscard]] std::string text() const;
};

class HttpConnection {
 public:
  // Connects to `address` (TCP, and TLS for https); the error text names `url` first.
  static std::expected<HttpConnection, std::string> open(std::string_view url, const Url& address,
                                                         const ExchangeOptions& options);

  // Writes every byte of `bytes`.
  std::expected<void, IoError> send(std::string_view bytes);
  // Reads at most `into.size()` bytes, waiting until there is at least one; 0 when the peer has
  // closed the connection.
  std::expected<std::size_t, IoError> receive(std::span<char> into);
  // After `receive` gave 0: whether the peer ended the connection itself. Over TLS that is its
  // closing alert; a bare end of the TCP stream may be anyone on the path cutting it short.
  [[nodiscard]] bool closed_cleanly() const { return closed_cleanly_; }

 private:
  enum class Wait { readable, writable };
  std::expected<void, IoError> wait(Wait what) const;
  [[nodiscard]] IoError failure(CURLcode code) const;
  [[nodiscard]] bool peer_sent_closing_alert() const;

  // libcurl keeps pointing at the connect-to list for the handle's life: declared first, so that
  // it is freed after the handle.
  platform::Owned<curl_slist, curl_slist_free_all> connect_to_;
  platform::Owned<CURL, curl_easy_cleanup> easy_;
  // libcurl writes its messages here for as long as the handle lives.
  std::unique_ptr<std::array<char, CURL_ERROR_SIZE>> error_buffer_;
  curl_socket_t socket_ = CURL_SOCKET_BAD;
  bool tls_ = false;
  bool closed_cleanly_ = false;
};

}  // namespace pelmora
