/*
 * Holds one fixed buffer whose unread bytes lie between begin_ and end_. take advances begin_, and
 * fill slides the unread bytes to the front before receiving more. next_line searches the buffered
 * bytes for LF and refills as needed, while read empties the buffer first and then receives
 * straight into the caller's span.
 */
#include "app/backend/http/reply_reader.hpp"

#include <algorithm>
#include <cstring>

namespace pelmora {

ReplyReader::ReplyReader(HttpConnection& connection)
    : connection_(connection), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

std::expected<ReplyReader::Line, IoError> ReplyReader::next_line(std::string_view& line) {
  std::size_t searched = 0;
  while (true) {
    const std::string_view pending = buffered();
    // Offsets are relative to the unread bytes, so `searched` stays valid after fill compacts them
    // and bytes already scanned are not scanned again.
    const auto end = pending.find('\n', searched);
    if (end != std::string_view::npos) {
      line = pending.substr(0, end);
      if (line.ends_with('\r'))
        line.remove_suffix(1);
      take(end + 1);
      return Line::read;
    }
    searched = pending.size();
    // A full buffer without an LF cannot grow further, so the line can never fit.
    if (pending.size() == kBufferSize)
      return Line::too_long;
    auto more = fill();
    if (!more)
      return std::unexpected(std::move(more.error()));
    if (!*more)
      return Line::closed;
  }
}

std::expected<bool, IoError> ReplyReader::fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  auto n = connection_.receive({buffer_.get() + end_, kBufferSize - end_});
  if (!n)
    return std::unexpected(std::move(n.error()));
  end_ += *n;
  return *n > 0;
}

std::expected<std::size_t, IoError> ReplyReader::read(std::span<char> into) {
  if (begin_ == end_)
    return connection_.receive(into);
  const std::size_t n = std::min(into.size(), end_ - begin_);
  std::memcpy(into.data(), buffer_.get() + begin_, n);
  take(n);
  return n;
}

}  // namespace pelmora
