#pragma once
// Buffered reading of a reply from its connection: lines for the head, then body bytes, which
// skip the buffer once what came with the head is used up.
#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string_view>

#include "app/backend/http/connection.hpp"

namespace pelmora {

class ReplyReader {
 public:
  // Also the longest line a reply's head may have.
  static constexpr std::size_t kBufferSize = 128 * 1024;

  explicit ReplyReader(HttpConnection& connection);

  enum class Line { read, closed, too_long };
  // The next line without its line end (LF, or CR LF); `line` stays valid until the reader is
  // used again.
  std::expected<Line, IoError> next_line(std::string_view& line);

  // Bytes that have arrived and were not taken yet.
  [[nodiscard]] std::string_view buffered() const {
    return {buffer_.get() + begin_, end_ - begin_};
  }
  void take(std::size_t n) { begin_ += n; }
  // Reads more into the buffer; false when the peer has closed the connection.
  std::expected<bool, IoError> fill();
  // Moves up to `into.size()` bytes into `into`, buffered ones first; 0 when the peer has closed.
  std::expected<std::size_t, IoError> read(std::span<char> into);
  // Once the peer has closed: whether it did so itself (see HttpConnection::closed_cleanly).
  [[nodiscard]] bool closed_cleanly() const { return connection_.closed_cleanly(); }

 private:
  HttpConnection& connection_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace pelmora
