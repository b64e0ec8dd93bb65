/*
 * Builds and checks the header lines of a backend request. forwarded_header_lines filters and
 * validates the page's headers, drop_lines_for_redirect trims them before a followed redirect, and
 * client_header_lines turns them into "name: value" strings with the client's defaults added.
 * has_header's case-blind test decides which defaults apply, and check_method reuses the
 * header-name token test for the request method.
 */
#include "app/backend/http/header_lines.hpp"

#include <algorithm>

#include "app/backend/http/ascii.hpp"

namespace pelmora {
namespace {

// Bytes 0x80 and above fail both tests, so a name with non-ASCII bytes is refused.
bool is_token_char(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
    return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool is_header_name(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return is_token_char(static_cast<unsigned char>(c));
  });
}

bool is_header_value(std::string_view value) {
  return std::ranges::all_of(value, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    // This leaves out DEL and every control byte but the tab, CR and LF among them, so a value
    // cannot end its line early or start a new header; an empty value passes.
    return b == '\t' || b == ' ' || (b >= 0x21 && b <= 0x7e);
  });
}

std::expected<HeaderLines, std::string> forwarded_header_lines(const HeaderMap* headers) {
  HeaderLines lines;
  // A null map means no forwarded headers, not an error.
  if (headers == nullptr)
    return lines;
  lines.reserve(headers->size());
  for (const auto& [name, value] : *headers) {
    // These names are skipped before any check, so even a malformed value under one of them does
    // not fail the request.
    if (ascii_iequals(name, "host") || ascii_iequals(name, "content-length") ||
        ascii_iequals(name, "transfer-encoding")) {
      continue;
    }
    // The check stops at the first bad pair, and the error quotes that pair as it was given.
    if (!is_header_name(name) || !is_header_value(value)) {
      return std::unexpected("Bad Header: invalid header '" + name + ": " + value + "'");
    }
    lines.emplace_back(name, value);
  }
  return lines;
}

bool has_header(const HeaderLines& lines, std::string_view name) {
  return std::ranges::any_of(lines,
                             [&](const auto& line) { return ascii_iequals(line.first, name); });
}

void drop_lines_for_redirect(HeaderLines& lines) {
  std::erase_if(lines, [](const auto& line) {
    return ascii_iequals(line.first, "content-length") || ascii_iequals(line.first, "cookie") ||
           ascii_iequals(line.first, "authorization");
  });
}

std::vector<std::string> client_header_lines(const HeaderLines& forwarded) {
  std::vector<std::string> out;
  out.reserve(forwarded.size() + 3);
  for (const auto& [name, value] : forwarded)
    out.push_back(name + ": " + value);
  // Defaults follow the forwarded lines, and a page line with the same name in any case suppresses
  // each one.
  if (!has_header(forwarded, "user-agent"))
    out.push_back("User-Agent: " + std::string(kUserAgent));
  if (!has_header(forwarded, "accept"))
    out.emplace_back("Accept: */*");
  // Example: a page that sends "Range: bytes=0-99" gets no accept-encoding line added; one that
  // sends neither gets "accept-encoding: gzip".
  if (!has_header(forwarded, "accept-encoding") && !has_header(forwarded, "range")) {
    out.emplace_back("accept-encoding: gzip");
  }
  return out;
}

// For example, "GET" passes, while "GE T" and "" fail.
std::expected<void, std::string> check_method(std::string_view method) {
  if (is_header_name(method))
    return {};
  return std::unexpected("Bad Method: invalid method '" + std::string(method) + "'");
}

}  // namespace pelmora
