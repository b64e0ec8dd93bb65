#pragma once
// Header lines of a backend request: which forwarded lines go out, whether they are well
// formed, and the client's own lines beside them.
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/backend/fetch_types.hpp"

namespace pelmora {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;  // name, value

// RFC 7230 token: letters, digits and ! # $ % & ' * + - . ^ _ ` | ~; not empty.
bool is_header_name(std::string_view name);
// Every byte a tab, a space or 0x21..0x7E.
bool is_header_value(std::string_view value);

// The page's headers as they go out: "host", "content-length" and "transfer-encoding" (any case)
// left out, since the request's framing is the client's alone; names and values unchanged. The
// first invalid line fails the whole request with "Bad Header: invalid header '{name}: {value}'".
std::expected<HeaderLines, std::string> forwarded_header_lines(const HeaderMap* headers);

// Whether any line is named `name` (ASCII case ignored).
bool has_header(const HeaderLines& lines, std::string_view name);

// Removes the lines a followed redirect must not carry along: content-length, cookie and
// authorization.
void drop_lines_for_redirect(HeaderLines& lines);

inline constexpr std::string_view kUserAgent = "pelmora-publish/1.0.0";

// The header lines of one request besides Host and Content-Length: the forwarded lines as
// "{name}: {value}", then the client's own User-Agent, Accept and accept-encoding where the page
// gave none of that name.
std::vector<std::string> client_header_lines(const HeaderLines& forwarded);

// A method goes into the request line as it is, so it must be a token: anything else could
// break the request apart. "Bad Method: invalid method '{method}'" when it is not.
std::expected<void, std::string> check_method(std::string_view method);

}  // namespace pelmora
