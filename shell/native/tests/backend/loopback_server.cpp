#include "loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>

namespace pelmora::test {
namespace {

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> ReceivedRequest::values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [n, v] : headers) {
    if (iequals(n, name))
      out.push_back(v);
  }
  return out;
}

std::optional<std::string> ReceivedRequest::value(std::string_view name) const {
  auto all = values(name);
  if (all.empty())
    return std::nullopt;
  return all.front();
}

std::size_t Connection::read_some(char* buffer, std::size_t size) {
  if (ssl_ != nullptr) {
    const int n = SSL_read(ssl_, buffer, static_cast<int>(size));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  const ssize_t n = ::recv(fd_, buffer, size, 0);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::optional<ReceivedRequest> Connection::read_request() {
  std::array<char, 16384> buffer{};
  std::size_t head_end;
  while ((head_end = pending_.find("\r\n\r\n")) == std::string::npos) {
    const std::size_t n = read_some(buffer.data(), buffer.size());
    if (n == 0)
      return std::nullopt;
    pending_.append(buffer.data(), n);
  }
  const std::string head = pending_.substr(0, head_end);
  pending_.erase(0, head_end + 4);
  ReceivedRequest request;
  request.head = head + "\r\n";
  std::size_t line_start = 0;
  bool first = true;
  while (line_start <= head.size()) {
    std::size_t line_end = head.find("\r\n", line_start);
    if (line_end == std::string::npos)
      line_end = head.size();
    const std::string_view line(head.data() + line_start, line_end - line_start);
    if (first) {
      const auto a = line.find(' ');
      const auto b = line.rfind(' ');
      request.method = std::string(line.substr(0, a));
      request.target = std::string(line.substr(a + 1, b - a - 1));
      first = false;
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      request.headers.emplace_back(std::string(line.substr(0, colon)),
                                   std::string(trim(line.substr(colon + 1))));
    }
    line_start = line_end + 2;
  }
  std::size_t length = 0;
  if (auto cl = request.value("content-length"))
    length = std::stoul(*cl);
  while (pending_.size() < length) {
    const std::size_t n = read_some(buffer.data(), buffer.size());
    if (n == 0)
      break;
    pending_.append(buffer.data(), n);
  }
  request.body = pending_.substr(0, std::min(length, pending_.size()));
  pending_.erase(0, request.body.size());
  return request;
}

bool Connection::wait_for_close(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::array<char, 4096> buffer{};
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd watched{fd_, POLLIN, 0};
    if (::poll(&watched, 1, 50) > 0 && read_some(buffer.data(), buffer.size()) == 0)
      return true;
  }
  return false;
}

void Connection::close_abruptly() {
  ::shutdown(fd_, SHUT_RDWR);
}

void Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t sent = 0;
    if (ssl_ != nullptr) {
      const int n = SSL_write(ssl_, bytes.data(),
                              static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)));
      if (n <= 0)
        return;
      sent = static_cast<std::size_t>(n);
    } else {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0)
        return;
      sent = static_cast<std::size_t>(n);
    }
    bytes.remove_prefix(sent);
  }
}

void Connection::reply(int status, std::string_view body,
                       const std::vector<std::pair<std::string, std::string>>& headers) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\n";
  bool has_length = false;
  for (const auto& [n, v] : headers) {
    head += n + ": " + v + "\r\n";
    has_length = has_length || iequals(n, "content-length");
  }
  if (!has_length)
    head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  send(head);
  send(body);
}

LoopbackServer::LoopbackServer(Handler handler, std::optional<TlsIdentity> tls)
    : handler_(std::move(handler)) {
  // A client that gives up mid-handshake (a refused certificate) leaves the TLS layer writing to
  // a closed socket; that must fail the write, not kill the test process.
  std::signal(SIGPIPE, SIG_IGN);
  if (tls) {
    tls_.reset(SSL_CTX_new(TLS_server_method()));
    if (SSL_CTX_use_certificate_chain_file(tls_.get(), tls->certificate_file.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_.get(), tls->key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
      throw std::runtime_error("test server: cannot load the TLS identity");
    }
    SSL_CTX_set_alpn_select_cb(
        tls_.get(),
        [](SSL*, const unsigned char** out, unsigned char* out_length, const unsigned char* in,
           unsigned int in_length, void* arg) -> int {
          auto* self = static_cast<LoopbackServer*>(arg);
          std::lock_guard lock(self->mutex_);
          for (unsigned int i = 0; i < in_length; i += 1u + in[i]) {
            self->offered_protocols_.emplace_back(reinterpret_cast<const char*>(in + i + 1), in[i]);
          }
          if (in_length == 0)
            return SSL_TLSEXT_ERR_NOACK;
          *out = in + 1;
          *out_length = in[0];
          return SSL_TLSEXT_ERR_OK;
        },
        this);
  }
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listen_fd_, 128) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);
  acceptor_.join();
  ::close(listen_fd_);
  {
    std::lock_guard lock(mutex_);
    for (const int fd : open_fds_)
      ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& worker : workers_)
    worker.join();
}

std::string LoopbackServer::url(std::string_view path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
         std::string(path);
}

std::vector<std::string> LoopbackServer::offered_protocols() const {
  std::lock_guard lock(mutex_);
  return offered_protocols_;
}

std::vector<ReceivedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::accept_loop() {
  while (!stopping_) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping_)
        return;
      continue;
    }
    ++connections_;
    std::lock_guard lock(mutex_);
    open_fds_.push_back(fd);
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void LoopbackServer::serve(int fd) {
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, &SSL_free);
  if (tls_) {
    ssl.reset(SSL_new(tls_.get()));
    SSL_set_fd(ssl.get(), fd);
    if (SSL_accept(ssl.get()) != 1)
      ssl.reset();
  }
  if (!tls_ || ssl) {
    Connection connection(fd, ssl.get());
    if (auto request = connection.read_request()) {
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(*request);
      }
      handler_(connection, *request);
    }
    if (ssl)
      SSL_shutdown(ssl.get());
  }
  ssl.reset();
  std::lock_guard lock(mutex_);
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
  std::erase(open_fds_, fd);
}

LoopbackServer::Handler fixed_reply(int status, std::string body,
                                    std::vector<std::pair<std::string, std::string>> headers) {
  return [status, body = std::move(body), headers = std::move(headers)](
             Connection& c, const ReceivedRequest&) { c.reply(status, body, headers); };
}

}  // namespace pelmora::test
