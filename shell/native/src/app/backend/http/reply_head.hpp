#pragma once
// The head of a reply as it arrives line by line: the status line, the header lines, and how the
// body that follows is delimited.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/backend/http/header_lines.hpp"

namespace pelmora {

inline constexpr std::size_t kMaxReplyHeaderLines = 100;

// What is wrong with a reply's head: the kind ("Bad Status" or "Bad Header") and the message.
struct ReplyHeadError {
  std::string_view kind;
  std::string message;
};

// The status of "HTTP/1.{digit} {code}" followed by nothing or by a blank and the reason, where
// the code is three digits from 100 to 999; nothing for any other line.
std::optional<std::uint16_t> parse_status_line(std::string_view line);

// Takes one head's lines (line ends removed) until the empty line that ends it.
class ReplyHeadParser {
 public:
  std::expected<void, ReplyHeadError> take_line(std::string_view line);

  [[nodiscard]] bool complete() const { return complete_; }
  [[nodiscard]] bool started() const { return status_ != 0; }
  [[nodiscard]] std::uint16_t status() const { return status_; }
  // Names as sent; values as sent after the colon, untrimmed.
  [[nodiscard]] HeaderLines& headers() { return headers_; }

 private:
  std::uint16_t status_ = 0;
  HeaderLines headers_;
  bool complete_ = false;
};

struct ReplyFraming {
  enum class Kind { none, length, chunked, until_close };
  Kind kind = Kind::none;
  std::uint64_t length = 0;  // for Kind::length
};

// How the body of a final reply is delimited: none for a HEAD request and for 204 and 304; then
// the transfer coding (chunked when it is the last one named, else the body runs to the close),
// then the content length, which must be one valid number however often it is given; else the
// body runs to the close.
std::expected<ReplyFraming, ReplyHeadError> reply_framing(std::uint16_t status, bool head_request,
                                                          const HeaderLines& headers);

}  // namespace pelmora
