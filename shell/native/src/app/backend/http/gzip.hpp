#pragma once
// Streaming gzip decoding of a reply body, capped. A body may hold several gzip members one after
// the other; each is decoded, as gzip readers do. Bytes after the last member that do not start
// another one are ignored.
#include <zlib.h>

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "app/backend/http/body_consumer.hpp"

namespace pelmora {

class GzipDecoder {
 public:
  GzipDecoder();
  ~GzipDecoder();
  GzipDecoder(const GzipDecoder&) = delete;
  GzipDecoder& operator=(const GzipDecoder&) = delete;

  enum class Progress { more, full };
  // Decodes `input` in pieces into `scratch` and hands each to `out`: `room` bytes at most, and
  // `room` counts down; `full` once it is 0, and then the rest of the input is left alone. Errors
  // carry the decoder's message.
  std::expected<Progress, std::string> feed(std::string_view input, std::span<char> scratch,
                                            std::size_t& room, BodyConsumer& out);
  // After the last input: an error when a member was cut short.
  [[nodiscard]] std::expected<void, std::string> finish() const;

 private:
  enum class State { first_member, in_member, between_members, trailing };
  z_stream stream_{};
  bool started_ = false;
  State state_ = State::first_member;
};

}  // namespace pelmora
