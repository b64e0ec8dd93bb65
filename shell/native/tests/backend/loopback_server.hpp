#pragma once
// A test server on 127.0.0.1 under the test's full control: each connection is handed to the
// test's handler, which reads the request and writes whatever bytes it likes (malformed,
// slow, cut short). Optionally speaks TLS with a certificate the test made.
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace pelmora::test {

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
  std::string body;
  std::string head;  // the request line and header lines exactly as received, CRLFs included

  // Values of every line named `name` (ASCII case ignored).
  [[nodiscard]] std::vector<std::string> values(std::string_view name) const;
  [[nodiscard]] std::optional<std::string> value(std::string_view name) const;
};

class Connection {
 public:
  Connection(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  // Reads one request head and its Content-Length body; nothing when the peer closed first.
  std::optional<ReceivedRequest> read_request();
  void send(std::string_view bytes);
  // Waits until the peer closes its side or `limit` has passed, reading and dropping what comes;
  // false when the time ran out.
  bool wait_for_close(std::chrono::milliseconds limit);
  // Ends the connection at once: for TLS without the closing alert that marks a clean end.
  void close_abruptly();
  // A complete reply with Content-Length.
  void reply(int status, std::string_view body,
             const std::vector<std::pair<std::string, std::string>>& headers = {});

 private:
  std::size_t read_some(char* buffer, std::size_t size);
  int fd_;
  SSL* ssl_;
  std::string pending_;
};

struct TlsIdentity {
  std::string certificate_file;
  std::string key_file;
};

class LoopbackServer {
 public:
  using Handler = std::function<void(Connection&, const ReceivedRequest&)>;

  explicit LoopbackServer(Handler handler, std::optional<TlsIdentity> tls = std::nullopt);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  [[nodiscard]] std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:{port}{path}" (https with TLS).
  [[nodiscard]] std::string url(std::string_view path = "/") const;
  [[nodiscard]] std::vector<ReceivedRequest> requests() const;
  [[nodiscard]] int connections() const { return connections_.load(); }
  // Application protocols (ALPN) the TLS clients offered, e.g. "http/1.1".
  [[nodiscard]] std::vector<std::string> offered_protocols() const;

 private:
  void accept_loop();
  void serve(int fd);

  Handler handler_;
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls_{nullptr, &SSL_CTX_free};
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
  std::vector<std::string> offered_protocols_;
  std::vector<int> open_fds_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

// A handler that answers every request with the same reply.
LoopbackServer::Handler fixed_reply(int status, std::string body,
                                    std::vector<std::pair<std::string, std::string>> headers = {});

}  // namespace pelmora::test
