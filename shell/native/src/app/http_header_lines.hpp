#pragma once
// Header lines of a backend request: which forwarded lines go out, whether they are well
// formed, and the client's own lines beside them.
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/fetch_types.hpp"

namespace pelmora {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;  // name, value

bool ascii_iequals(std::string_view a, std::string_view b);
// RFC 7230 token: letters, digits and ! # $ % & ' * + - . ^ _ ` | ~; not empty.
bool is_header_name(std::string_view name);
// Every byte a tab, a space or 0x21..0x7E.
bool is_header_value(std::string_view value);

// The page's headers as they go out: "host" and "content-length" (any case) left out, names
// and values unchanged. The first invalid line fails the whole request with
// "Bad Header: invalid header '{name}: {value}'".
std::expected<HeaderLines, std::string> forwarded_header_lines(const HeaderMap* headers);

// Whether any line is named `name` (ASCII case ignored).
bool has_header(const HeaderLines& lines, std::string_view name);

// Removes the lines a followed redirect must not carry along: content-length, cookie and
// authorization.
void drop_lines_for_redirect(HeaderLines& lines);

inline constexpr std::string_view kUserAgent = "pelmora-publish/1.0.0";

// The lines handed to the HTTP client for one request: the forwarded lines, the client's own
// User-Agent, Accept and accept-encoding where the page gave none of that name, and markers
// that stop the client from adding a Content-Type or "Expect: 100-continue" of its own.
std::vector<std::string> client_header_lines(const HeaderLines& forwarded);

}  // namespace pelmora
