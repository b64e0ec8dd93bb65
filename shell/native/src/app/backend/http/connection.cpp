#include "app/backend/http/connection.hpp"

#include <poll.h>

#include <openssl/ssl.h>

#include <cerrno>
#include <mutex>

#include "app/backend/http/errors.hpp"

namespace pelmora {
namespace {

// libcurl reads no more than its buffer size per call: a large one lets a body arrive in few
// calls.
constexpr long kReadSize = 512 * 1024;

// Hands every TLS context of the process the one shared store of trusted roots.
CURLcode on_ssl_context(CURL*, void* ssl_ctx, void* user) {
  auto* store = static_cast<const CaStore*>(user);
  auto* context = static_cast<SSL_CTX*>(ssl_ctx);
  SSL_CTX_set1_cert_store(context, store->get());
  // OpenSSL could take a bare end of the stream for the peer's closing alert; the exchange must
  // tell the two apart (see HttpConnection::closed_cleanly).
  SSL_CTX_clear_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
  return CURLE_OK;
}

void global_init_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

template <typename T>
void set(CURL* h, CURLoption option, T value) {
  curl_easy_setopt(h, option, value);
}

}  // namespace

std::string IoError::text() const {
  return os_error != 0 ? os_error_text(os_error) : message;
}

std::expected<HttpConnection, std::string> HttpConnection::open(std::string_view url,
                                                                const Url& address,
                                                                const ExchangeOptions& options) {
  global_init_once();
  HttpConnection c;
  c.tls_ = address.scheme == "https";
  c.easy_.reset(curl_easy_init());
  c.error_buffer_ = std::make_unique<std::array<char, CURL_ERROR_SIZE>>();
  if (!c.easy_)
    return std::unexpected(exchange_error_text(url, "Network Error", "out of memory"));
  CURL* h = c.easy_.get();
  // Only the scheme, host and port matter to a connection.
  const std::string origin =
      address.scheme + "://" + address.host + ":" + std::to_string(address.effective_port()) + "/";
  set(h, CURLOPT_URL, origin.c_str());
  set(h, CURLOPT_CONNECT_ONLY, 1L);
  set(h, CURLOPT_PROTOCOLS_STR, "http,https");
  set(h, CURLOPT_ERRORBUFFER, c.error_buffer_->data());
  set(h, CURLOPT_NOSIGNAL, 1L);
  // Decides what TLS offers (ALPN): HTTP/1.1 only, since the messages are written as HTTP/1.1.
  set(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(h, CURLOPT_CONNECTTIMEOUT_MS, 30'000L);
  set(h, CURLOPT_BUFFERSIZE, kReadSize);
  set(h, CURLOPT_PROXY, "");  // never a proxy, whatever the environment says
  // Trust only the compiled-in roots: no CA file or directory of the system.
  set(h, CURLOPT_CAINFO, static_cast<char*>(nullptr));
  set(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  const CaStore& store = options.ca_store != nullptr ? *options.ca_store : compiled_in_ca_store();
  set(h, CURLOPT_SSL_CTX_FUNCTION, &on_ssl_context);
  set(h, CURLOPT_SSL_CTX_DATA, const_cast<CaStore*>(&store));
  for (const std::string& entry : options.connect_to) {
    curl_slist* grown = curl_slist_append(c.connect_to_.get(), entry.c_str());
    if (grown == nullptr)
      return std::unexpected(exchange_error_text(url, "Network Error", "out of memory"));
    static_cast<void>(c.connect_to_.release());
    c.connect_to_.reset(grown);
  }
  if (c.connect_to_)
    set(h, CURLOPT_CONNECT_TO, c.connect_to_.get());

  const CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) {
    long os_error = 0;
    curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &os_error);
    return std::unexpected(connect_error_text(
        ConnectFailure{url, rc, c.error_buffer_->data(), static_cast<int>(os_error)}));
  }
  if (curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &c.socket_) != CURLE_OK ||
      c.socket_ == CURL_SOCKET_BAD) {
    return std::unexpected(exchange_error_text(url, "Network Error", "no connection"));
  }
  return c;
}

std::expected<void, IoError> HttpConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t sent = 0;
    (*error_buffer_)[0] = '\0';
    const CURLcode rc = curl_easy_send(easy_.get(), bytes.data(), bytes.size(), &sent);
    if (rc == CURLE_AGAIN) {
      if (auto ready = wait(Wait::writable); !ready)
        return ready;
      continue;
    }
    if (rc != CURLE_OK)
      return std::unexpected(failure(rc));
    bytes.remove_prefix(sent);
  }
  return {};
}

std::expected<std::size_t, IoError> HttpConnection::receive(std::span<char> into) {
  while (true) {
    std::size_t received = 0;
    (*error_buffer_)[0] = '\0';
    const CURLcode rc = curl_easy_recv(easy_.get(), into.data(), into.size(), &received);
    if (rc == CURLE_OK && received == 0)
      closed_cleanly_ = peer_sent_closing_alert();
    if (rc == CURLE_OK)
      return received;
    if (rc != CURLE_AGAIN)
      return std::unexpected(failure(rc));
    if (auto ready = wait(Wait::readable); !ready)
      return std::unexpected(std::move(ready.error()));
  }
}

bool HttpConnection::peer_sent_closing_alert() const {
  if (!tls_)
    return true;  // plain TCP: its end is the only end there is
  curl_tlssessioninfo* session = nullptr;
  if (curl_easy_getinfo(easy_.get(), CURLINFO_TLS_SSL_PTR, &session) != CURLE_OK ||
      session == nullptr || session->backend != CURLSSLBACKEND_OPENSSL ||
      session->internals == nullptr) {
    return false;
  }
  return (SSL_get_shutdown(static_cast<SSL*>(session->internals)) & SSL_RECEIVED_SHUTDOWN) != 0;
}

std::expected<void, IoError> HttpConnection::wait(Wait what) const {
  pollfd watched{socket_, static_cast<short>(what == Wait::readable ? POLLIN : POLLOUT), 0};
  // No time limit: a silent server holds the exchange until the connection fails.
  while (::poll(&watched, 1, -1) < 0) {
    if (errno != EINTR)
      return std::unexpected(IoError{"poll failed", errno});
  }
  return {};
}

IoError HttpConnection::failure(CURLcode code) const {
  long os_error = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_OS_ERRNO, &os_error);
  const std::string_view detail = error_buffer_->data();
  return IoError{detail.empty() ? curl_easy_strerror(code) : std::string(detail),
                 static_cast<int>(os_error)};
}

}  // namespace pelmora
