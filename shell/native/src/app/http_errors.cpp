#include "app/http_errors.hpp"

#include <cstring>

namespace pelmora {
namespace {

std::string os_error_text(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

std::string message_of(const TransferFailure& f) {
  return f.detail.empty() ? std::string(curl_easy_strerror(f.code)) : std::string(f.detail);
}

}  // namespace

std::string_view transport_error_kind(const TransferFailure& f, bool in_header_section) {
  switch (f.code) {
    case CURLE_URL_MALFORMAT:
      return "Bad URL";
    case CURLE_UNSUPPORTED_PROTOCOL:
      // libcurl reports a reply without a usable status line as one of an unsupported
      // version (or as HTTP/0.9).
      return f.detail.find("HTTP/0.9") != std::string_view::npos ||
                     f.detail.find("HTTP version") != std::string_view::npos
                 ? "Bad Status"
                 : "Bad URL";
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
    case CURLE_WEIRD_SERVER_REPLY:
      return in_header_section ? "Bad Header" : "Bad Status";
    default:
      return "Network Error";
  }
}

std::string transport_error_text(const TransferFailure& f, bool in_header_section) {
  std::string text(f.url);
  text.append(": ").append(transport_error_kind(f, in_header_section));
  text.append(": ").append(message_of(f));
  if (f.os_error != 0)
    text.append(": ").append(os_error_text(f.os_error));
  return text;
}

std::string body_read_error_text(const TransferFailure& f) {
  if (f.code == CURLE_PARTIAL_FILE)
    return "response body closed before all bytes were read";
  if (f.os_error != 0)
    return os_error_text(f.os_error);
  return message_of(f);
}

}  // namespace pelmora
