/*
 * Decides whether and how a reply is followed: is_redirect_status picks the statuses treated as
 * redirects, redirect_method gives the follow-up method or nothing, and resolve_location turns a
 * Location value into the next address through parse_url, relative to the current one.
 */
#include "app/backend/http/redirect.hpp"

namespace pelmora {

bool is_redirect_status(std::uint16_t status) {
  return status >= 300 && status <= 398;
}

// For 301 to 303 any method other than GET or HEAD becomes GET, so a POST answered by 302 is
// followed with GET. 307 and 308 keep the method, but only for the four listed, so a POST answered
// by 308 makes that reply final. Other statuses such as 300 and 304 are final too.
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

std::expected<Url, std::string> resolve_location(const Url& base, std::string_view base_text,
                                                 std::string_view location) {
  auto resolved = parse_url(location, &base);
  if (resolved)
    return std::move(*resolved);
  // A scheme other than http or https is charged to the location itself; any other failure names
  // the current address.
  if (resolved.error().unsupported_scheme) {
    return std::unexpected(std::string(location) + ": Bad URL: " + resolved.error().reason);
  }
  return std::unexpected(std::string(base_text) +
                         ": Bad URL: Bad redirection: " + std::string(location));
}

}  // namespace pelmora
