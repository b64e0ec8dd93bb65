#include "app/backend/http/redirect.hpp"

#include <curl/curl.h>

#include "platform/owned.hpp"

namespace pelmora {

bool is_redirect_status(std::uint16_t status) {
  return status >= 300 && status <= 398;
}

std::optional<std::string> redirect_method(std::uint16_t status, std::string_view method) {
  switch (status) {
    case 301:
    case 302:
    case 303:
      return (method == "GET" || method == "HEAD") ? std::string(method) : std::string("GET");
    case 307:
    case 308:
      if (method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "TRACE") {
        return std::string(method);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::expected<std::string, std::string> resolve_location(std::string_view base,
                                                         std::string_view location) {
  const auto failed = [&] {
    return std::unexpected(std::string(base) +
                           ": Bad URL: Bad redirection: " + std::string(location));
  };
  const platform::Owned<CURLU, curl_url_cleanup> url(curl_url());
  if (!url)
    return failed();
  const std::string base_text(base);
  const std::string location_text(location);
  if (curl_url_set(url.get(), CURLUPART_URL, base_text.c_str(), 0) != CURLUE_OK)
    return failed();
  // Setting a URL on a handle that holds one resolves it as a relative reference.
  if (curl_url_set(url.get(), CURLUPART_URL, location_text.c_str(), CURLU_URLENCODE) != CURLUE_OK) {
    return failed();
  }
  char* raw = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &raw, 0) != CURLUE_OK)
    return failed();
  const platform::Owned<char, curl_free> resolved(raw);
  return std::string(resolved.get());
}

}  // namespace pelmora
