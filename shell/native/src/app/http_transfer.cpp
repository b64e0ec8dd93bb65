#include "app/http_transfer.hpp"

#include <curl/curl.h>

#include <openssl/ssl.h>

#include <array>
#include <cstring>
#include <mutex>

#include "app/http_errors.hpp"
#include "app/http_gzip.hpp"
#include "app/http_reply_headers.hpp"
#include "platform/owned.hpp"

namespace pelmora {
namespace {

// What the callbacks gather while one transfer runs.
struct Collector {
  std::size_t cap = MAX_RESPONSE_BYTES;
  HeaderLines headers;
  bool in_header_section = false;
  bool informational = false;  // the current header section is a 1xx reply
  bool headers_done = false;
  std::optional<std::string> header_error;
  std::optional<GzipDecoder> gzip;
  std::string body;
  bool capped = false;
  std::optional<std::string> body_error;
};

std::string_view strip_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  return line;
}

void headers_complete(Collector& c) {
  c.headers_done = true;
  if (is_gzip_encoded(c.headers)) {
    c.gzip.emplace();
    return;
  }
  // One allocation for the whole body when its length is announced.
  if (const auto length = first_header_value(c.headers, "content-length")) {
    std::size_t n = 0;
    for (const char ch : *length) {
      if (ch < '0' || ch > '9' || n > c.cap)
        return;
      n = n * 10 + static_cast<std::size_t>(ch - '0');
    }
    c.body.reserve(std::min(n, c.cap));
  }
}

// Refusing a line here (return 0) ends the transfer before any body is read.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& c = *static_cast<Collector*>(user);
  const std::size_t n = size * count;
  const std::string_view line = strip_line_end({data, n});
  if (!c.in_header_section) {
    if (c.headers_done || !line.starts_with("HTTP/"))
      return n;  // trailers, or nothing of ours
    c.in_header_section = true;
    c.headers.clear();
    const auto space = line.find(' ');
    c.informational = space != std::string_view::npos && line.substr(space + 1).starts_with('1');
    return n;
  }
  if (line.empty()) {
    c.in_header_section = false;
    if (!c.informational)
      headers_complete(c);
    return n;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || !is_header_name(line.substr(0, colon))) {
    c.header_error = "invalid header line in response";
    return 0;
  }
  if (c.headers.size() == kMaxReplyHeaderLines) {
    c.header_error =
        "more than " + std::to_string(kMaxReplyHeaderLines) + " header fields in response";
    return 0;
  }
  c.headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
  return n;
}

// Returning less than `count` ends the transfer: at the cap (a success) or on a decoder error.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& c = *static_cast<Collector*>(user);
  const std::size_t n = size * count;
  if (c.gzip) {
    auto progress = c.gzip->feed({data, n}, c.body, c.cap);
    if (!progress) {
      c.body_error = std::move(progress.error());
      return 0;
    }
    if (*progress == GzipDecoder::Progress::full) {
      c.capped = true;
      return 0;
    }
    return n;
  }
  const std::size_t room = c.cap - std::min(c.cap, c.body.size());
  if (n > room) {
    c.body.append(data, room);
    c.capped = true;
    return 0;
  }
  c.body.append(data, n);
  return n;
}

// Hands every TLS context of the process the one shared store of trusted roots.
CURLcode on_ssl_context(CURL*, void* ssl_ctx, void* user) {
  auto* store = static_cast<const CaStore*>(user);
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), store->get());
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

std::expected<TransferReply, std::string> perform_transfer(const TransferRequest& request,
                                                           const ExchangeOptions& options) {
  global_init_once();
  platform::Owned<CURL, curl_easy_cleanup> easy(curl_easy_init());
  if (!easy)
    return std::unexpected(std::string("Network Error: could not create an HTTP client"));
  CURL* h = easy.get();
  const std::string url(request.url);
  const std::string method(request.method);
  std::array<char, CURL_ERROR_SIZE> error_buffer{};
  Collector collector;
  collector.cap = options.max_body_bytes;

  set(h, CURLOPT_URL, url.c_str());
  set(h, CURLOPT_PROTOCOLS_STR, "http,https");
  set(h, CURLOPT_ERRORBUFFER, error_buffer.data());
  set(h, CURLOPT_NOSIGNAL, 1L);
  set(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(h, CURLOPT_CONNECTTIMEOUT_MS, 30'000L);
  set(h, CURLOPT_FOLLOWLOCATION, 0L);
  set(h, CURLOPT_PROXY, "");  // never a proxy, whatever the environment says
  // Trust only the compiled-in roots: no CA file or directory of the system.
  set(h, CURLOPT_CAINFO, static_cast<char*>(nullptr));
  set(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  const CaStore& store = options.ca_store != nullptr ? *options.ca_store : compiled_in_ca_store();
  set(h, CURLOPT_SSL_CTX_FUNCTION, &on_ssl_context);
  set(h, CURLOPT_SSL_CTX_DATA, const_cast<CaStore*>(&store));
  set(h, CURLOPT_HEADERFUNCTION, &on_header);
  set(h, CURLOPT_HEADERDATA, &collector);
  set(h, CURLOPT_WRITEFUNCTION, &on_body);
  set(h, CURLOPT_WRITEDATA, &collector);

  platform::Owned<curl_slist, curl_slist_free_all> header_list;
  if (request.header_lines != nullptr) {
    for (const std::string& line : *request.header_lines) {
      curl_slist* grown = curl_slist_append(header_list.get(), line.c_str());
      if (grown == nullptr)
        return std::unexpected(std::string("Network Error: out of memory"));
      static_cast<void>(header_list.release());
      header_list.reset(grown);
    }
  }
  set(h, CURLOPT_HTTPHEADER, header_list.get());
  platform::Owned<curl_slist, curl_slist_free_all> connect_to;
  for (const std::string& entry : options.connect_to) {
    curl_slist* grown = curl_slist_append(connect_to.get(), entry.c_str());
    if (grown == nullptr)
      return std::unexpected(std::string("Network Error: out of memory"));
    static_cast<void>(connect_to.release());
    connect_to.reset(grown);
  }
  if (connect_to)
    set(h, CURLOPT_CONNECT_TO, connect_to.get());

  if (request.body != nullptr) {
    set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    set(h, CURLOPT_POSTFIELDS, request.body->c_str());
    set(h, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "HEAD") {
    set(h, CURLOPT_NOBODY, 1L);  // a HEAD reply has no body to wait for
  } else {
    set(h, CURLOPT_HTTPGET, 1L);
    if (method != "GET")
      set(h, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  const CURLcode rc = curl_easy_perform(h);
  long os_errno = 0;
  curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &os_errno);
  const TransferFailure failure{url, rc, error_buffer.data(), static_cast<int>(os_errno)};

  if (collector.header_error)
    return std::unexpected(url + ": Bad Header: " + *collector.header_error);
  if (collector.body_error)
    return std::unexpected(*collector.body_error);
  const bool ended_at_cap = rc == CURLE_WRITE_ERROR && collector.capped;
  if (rc != CURLE_OK && !ended_at_cap) {
    if (collector.headers_done)
      return std::unexpected(body_read_error_text(failure));
    return std::unexpected(transport_error_text(failure, collector.in_header_section));
  }
  if (collector.gzip && !collector.capped) {
    if (auto ended = collector.gzip->finish(); !ended)
      return std::unexpected(ended.error());
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  TransferReply reply;
  reply.status = static_cast<std::uint16_t>(status);
  reply.headers = std::move(collector.headers);
  reply.body = std::move(collector.body);
  reply.gzip_decoded = collector.gzip.has_value();
  return reply;
}

}  // namespace pelmora
