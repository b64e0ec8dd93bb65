#pragma once
// Streaming gzip decoding of a reply body into a capped buffer.
#include <zlib.h>

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace pelmora {

class GzipDecoder {
 public:
  GzipDecoder();
  ~GzipDecoder();
  GzipDecoder(const GzipDecoder&) = delete;
  GzipDecoder& operator=(const GzipDecoder&) = delete;

  enum class Progress { more, full };
  // Decodes `input` and appends to `out`, which never grows beyond `cap`; `full` when the cap
  // was reached with output left over. Errors carry the decoder's message.
  std::expected<Progress, std::string> feed(std::string_view input, std::string& out,
                                            std::size_t cap);
  // After the last input: an error when the stream was cut short.
  std::expected<void, std::string> finish() const;

 private:
  z_stream stream_{};
  bool started_ = false;
  bool ended_ = false;
  bool saw_input_ = false;
};

}  // namespace pelmora
