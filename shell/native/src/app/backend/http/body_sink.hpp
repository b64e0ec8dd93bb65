#pragma once
// The way from a reply's body bytes to their consumer: through a small buffer that stays in the
// processor's cache, decoded from gzip where the reply says so, and never beyond the cap; bytes
// past the cap are dropped without notice.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/backend/http/body_consumer.hpp"
#include "app/backend/http/gzip.hpp"

namespace pelmora {

class BodySink {
 public:
  BodySink(bool gzip, std::size_t cap, BodyConsumer& consumer);

  // A body that arrives as it is can be read straight into the buffer (room, then commit).
  [[nodiscard]] bool direct() const { return !gzip_; }
  // Passes an announced length on to the consumer, for a body that arrives as it is.
  void expect_length(std::uint64_t length);
  // Room for the next read of a direct body: at most `want` bytes and never past the cap; empty
  // once the cap is reached.
  std::span<char> room(std::size_t want);
  // Hands the first `n` bytes of the room to the consumer.
  void commit(std::size_t n);

  enum class Progress { more, full };
  // Hands on `bytes`, decoded where the body is gzip; `full` once the cap is reached.
  std::expected<Progress, std::string> write(std::string_view bytes);

  // After the body's last byte: a gzip body must have ended properly, unless the cap cut it.
  [[nodiscard]] std::expected<void, std::string> finish() const;

  [[nodiscard]] bool decoded() const { return gzip_.has_value(); }

 private:
  std::span<char> scratch() const { return {scratch_.get(), kScratchSize}; }

  static constexpr std::size_t kScratchSize = 256 * 1024;
  BodyConsumer& consumer_;
  std::size_t left_;  // bytes the cap still allows
  std::optional<GzipDecoder> gzip_;
  std::unique_ptr<char[]> scratch_;
  bool full_ = false;
};

}  // namespace pelmora
