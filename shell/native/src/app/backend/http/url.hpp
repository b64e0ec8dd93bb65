#pragma once
// http and https addresses read, resolved and written as browsers do (the URL Standard's parser
// for these two schemes): a page's address or a redirect's Location becomes the same request line
// and Host that a browser would send for it, and the request line is always ASCII.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct Url {
  std::string scheme;    // "http" or "https"
  std::string username;  // percent-encoded; kept for the address's text, never sent
  std::string password;
  std::string host;                   // ASCII domain, dotted IPv4 or "[IPv6]"
  std::optional<std::uint16_t> port;  // none for the scheme's own
  std::vector<std::string> path;      // segments, percent-encoded
  std::optional<std::string> query;   // percent-encoded, without the "?"
  std::optional<std::string> fragment;

  // The whole address as text.
  [[nodiscard]] std::string href() const;
  // What the request line names: the path and the query, never the fragment.
  [[nodiscard]] std::string target() const;
  // What Host names: the host, and the port when it is not the scheme's own.
  [[nodiscard]] std::string authority() const;
  [[nodiscard]] std::uint16_t effective_port() const;
};

struct UrlError {
  // The text is a URL, but not one of the two schemes an exchange can speak.
  bool unsupported_scheme = false;
  std::string reason;
};

// `input` read on its own, or as a reference relative to `base`.
std::expected<Url, UrlError> parse_url(std::string_view input, const Url* base = nullptr);

// The host of a special URL from its text as it stands between the authority's delimiters.
std::expected<std::string, UrlError> parse_host(std::string_view input);

}  // namespace pelmora
