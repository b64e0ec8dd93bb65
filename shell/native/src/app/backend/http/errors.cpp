/*
 * Turns a libcurl connect failure into the text "{url}: {kind}: {message}[: {os error}]".
 * connect_error_kind sorts the CURLcode into one of four kinds, connect_error_text picks the
 * message and adds the operating system's words, and exchange_error_text does the joining for
 * both.
 */
#include "app/backend/http/errors.hpp"

#include <cstring>

namespace pelmora {

// TLS set-up and certificate codes count as "Connection Failed", the same as a refused TCP
// connect; any code not listed falls to "Network Error".
std::string_view connect_error_kind(CURLcode code) {
  switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "Bad URL";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "Dns Failed";
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:  // only the connection set-up has a time limit
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
      return "Connection Failed";
    default:
      return "Network Error";
  }
}

std::string connect_error_text(const ConnectFailure& f) {
  // When libcurl's error buffer is empty, curl_easy_strerror's fixed words for the code stand in,
  // so the message part is not left blank.
  std::string text = exchange_error_text(
      f.url, connect_error_kind(f.code),
      f.detail.empty() ? std::string_view(curl_easy_strerror(f.code)) : f.detail);
  if (f.os_error != 0)
    text.append(": ").append(os_error_text(f.os_error));
  return text;
}

std::string exchange_error_text(std::string_view url, std::string_view kind,
                                std::string_view message) {
  std::string text;
  // The 4 covers the two ": " separators, so the text is built with one allocation.
  text.reserve(url.size() + kind.size() + message.size() + 4);
  text.append(url).append(": ").append(kind).append(": ").append(message);
  return text;
}

// For example, error 2 gives "{strerror(2)} (os error 2)".
std::string os_error_text(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

}  // namespace pelmora
