#pragma once
// The parts of a navigation's address that the shell's decisions read.
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::platform {

// An address as the web engine's URL parser writes it out: scheme and (for http/https) host in
// lower case, IPv6 hosts in brackets, IPv4 hosts dotted.
struct ParsedUrl {
  std::string scheme;               // without ':'
  std::optional<std::string> host;  // absent for addresses without a host
  std::string text;                 // the whole serialised address
};

// Splits an already-normalised absolute address; nothing when it does not parse.
[[nodiscard]] std::optional<ParsedUrl> parse_url(std::string_view text);

}  // namespace pelmora::platform
