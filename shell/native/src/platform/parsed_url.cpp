/*
 * Splits an absolute address into a lower-cased scheme and an optional host, and keeps the
 * original text whole. Only parse_url is public; the helpers check scheme characters, lower-case
 * text and cut the host out of an authority.
 */
#include "platform/parsed_url.hpp"

#include <algorithm>
#include <cctype>

namespace pelmora::platform {
namespace {

bool is_scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Schemes whose hosts the URL standard treats as domains (and so writes in lower case).
bool has_domain_host(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

// The host inside an authority "user:pass@host:port"; nothing when it is malformed.
std::optional<std::string_view> host_of(std::string_view authority) {
  // The last '@' ends any user info, so "a@b@host" leaves "host".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  // A bracketed IPv6 host must be closed and followed only by a port: "[::1]:80" gives "[::1]",
  // while "[::1]x" fails.
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos)
      return std::nullopt;
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':'))
      return std::nullopt;
    return authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

}  // namespace

std::optional<ParsedUrl> parse_url(std::string_view text) {
  const auto colon = text.find(':');
  // No colon, or a colon as the first character, means there is no scheme, so the address does not
  // parse.
  if (colon == std::string_view::npos || colon == 0)
    return std::nullopt;
  const std::string_view scheme = text.substr(0, colon);
  if (std::isalpha(static_cast<unsigned char>(scheme.front())) == 0 ||
      !std::ranges::all_of(scheme, is_scheme_char)) {
    return std::nullopt;
  }

  ParsedUrl url{lower(scheme), std::nullopt, std::string(text)};
  std::string_view rest = text.substr(colon + 1);
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const auto host = host_of(rest.substr(0, rest.find_first_of("/?#")));
    if (!host)
      return std::nullopt;
    // An empty host (as in "file:///tmp/x") counts as no host.
    if (!host->empty()) {
      url.host = has_domain_host(url.scheme) ? lower(*host) : std::string(*host);
    }
  }
  return url;
}

}  // namespace pelmora::platform
