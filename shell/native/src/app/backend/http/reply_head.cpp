#include "app/backend/http/reply_head.hpp"

#include <charconv>
#include <limits>

#include "app/backend/http/ascii.hpp"

namespace pelmora {
namespace {

constexpr std::string_view kBadStatus = "Bad Status";
constexpr std::string_view kBadHeader = "Bad Header";

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// Calls `each` with every element of a comma-separated list, blanks around it removed.
template <typename Each>
void for_each_element(std::string_view list, Each each) {
  while (true) {
    const auto comma = list.find(',');
    each(trim_blanks(list.substr(0, comma)));
    if (comma == std::string_view::npos)
      return;
    list.remove_prefix(comma + 1);
  }
}

std::expected<std::optional<std::uint64_t>, ReplyHeadError> content_length(
    const HeaderLines& headers) {
  std::optional<std::uint64_t> length;
  bool invalid = false;
  bool conflicting = false;
  for (const auto& [name, value] : headers) {
    if (!ascii_iequals(name, "content-length"))
      continue;
    for_each_element(value, [&](std::string_view element) {
      std::uint64_t n = 0;
      const auto* end = element.data() + element.size();
      const auto [stop, error] = std::from_chars(element.data(), end, n);
      if (element.empty() || !is_ascii_digit(element.front()) || error != std::errc() ||
          stop != end || n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        invalid = true;
      } else if (length && *length != n) {
        conflicting = true;
      } else {
        length = n;
      }
    });
  }
  // Lengths that disagree leave no way to tell where the body ends.
  if (invalid)
    return std::unexpected(ReplyHeadError{kBadHeader, "invalid content-length value in response"});
  if (conflicting) {
    return std::unexpected(
        ReplyHeadError{kBadHeader, "conflicting content-length values in response"});
  }
  return length;
}

}  // namespace

std::optional<std::uint16_t> parse_status_line(std::string_view line) {
  if (line.size() < 12 || !line.starts_with("HTTP/1.") || !is_ascii_digit(line[7]) ||
      line[8] != ' ')
    return std::nullopt;
  const std::string_view code = line.substr(9, 3);
  if (!is_ascii_digit(code[0]) || !is_ascii_digit(code[1]) || !is_ascii_digit(code[2]))
    return std::nullopt;
  if (line.size() > 12 && line[12] != ' ')
    return std::nullopt;
  const auto status =
      static_cast<std::uint16_t>((code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0'));
  // A code the caller cannot represent (600 and above) is still the server's answer: it goes back
  // as it came.
  if (status < 100)
    return std::nullopt;
  return status;
}

std::expected<void, ReplyHeadError> ReplyHeadParser::take_line(std::string_view line) {
  if (status_ == 0) {
    const auto status = parse_status_line(line);
    if (!status)
      return std::unexpected(ReplyHeadError{kBadStatus, "malformed status line in response"});
    status_ = *status;
    return {};
  }
  if (line.empty()) {
    complete_ = true;
    return {};
  }
  // A line that starts with a blank (an old-style continuation) has no valid name either. A NUL
  // or a CR left in the value (the line's own end is gone) would reach the page, or serve as a
  // Location, cut short or split wherever the next reader stops; such a line is refused whole.
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || !is_header_name(line.substr(0, colon)) ||
      line.find_first_of(std::string_view("\0\r", 2), colon) != std::string_view::npos) {
    return std::unexpected(ReplyHeadError{kBadHeader, "invalid header line in response"});
  }
  if (headers_.size() == kMaxReplyHeaderLines) {
    return std::unexpected(ReplyHeadError{
        kBadHeader,
        "more than " + std::to_string(kMaxReplyHeaderLines) + " header fields in response"});
  }
  headers_.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
  return {};
}

std::expected<ReplyFraming, ReplyHeadError> reply_framing(std::uint16_t status, bool head_request,
                                                          const HeaderLines& headers) {
  using Kind = ReplyFraming::Kind;
  if (head_request || status == 204 || status == 304 || status < 200)
    return ReplyFraming{Kind::none};
  bool coded = false;
  std::string_view last_coding;
  for (const auto& [name, value] : headers) {
    if (!ascii_iequals(name, "transfer-encoding"))
      continue;
    coded = true;
    for_each_element(value, [&](std::string_view coding) {
      if (!coding.empty())
        last_coding = coding;
    });
  }
  // A transfer coding takes precedence over any length given beside it.
  if (coded)
    return ReplyFraming{ascii_iequals(last_coding, "chunked") ? Kind::chunked : Kind::until_close};
  auto length = content_length(headers);
  if (!length)
    return std::unexpected(std::move(length.error()));
  if (*length)
    return ReplyFraming{Kind::length, **length};
  return ReplyFraming{Kind::until_close};
}

}  // namespace pelmora
