#pragma once
// Where a reply's body goes: into one buffer, decoded from gzip where the reply says so, and
// never beyond the cap; bytes past the cap are dropped without notice.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/byte_buffer.hpp"
#include "app/http_gzip.hpp"

namespace pelmora {

class BodySink {
 public:
  BodySink(bool gzip, std::size_t cap) : cap_(cap) {
    if (gzip)
      gzip_.emplace();
  }

  // A body that arrives as it is can be read straight into the buffer (room, then commit).
  [[nodiscard]] bool direct() const { return !gzip_; }
  // One allocation for an announced length.
  void expect_length(std::uint64_t length);
  // Room for the next read of a direct body: at most `want` bytes and never past the cap; empty
  // once the cap is reached.
  std::span<char> room(std::size_t want);
  void commit(std::size_t n) { body_.commit(n); }

  enum class Progress { more, full };
  // Appends `bytes`, decoded where the body is gzip; `full` once the cap is reached.
  std::expected<Progress, std::string> write(std::string_view bytes);

  // After the body's last byte: a gzip body must have ended properly, unless the cap cut it.
  [[nodiscard]] std::expected<void, std::string> finish() const;

  [[nodiscard]] bool decoded() const { return gzip_.has_value(); }
  ByteBuffer take() { return std::move(body_); }

 private:
  std::size_t cap_;
  std::optional<GzipDecoder> gzip_;
  ByteBuffer body_;
  bool full_ = false;
};

}  // namespace pelmora
