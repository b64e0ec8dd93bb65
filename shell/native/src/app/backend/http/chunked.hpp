#pragma once
// Reading a body in the chunked transfer coding, one step at a time over whatever bytes have
// arrived. Chunk extensions are skipped; the body ends with the last chunk, so trailer lines are
// never waited for (the connection is not used again).
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace pelmora {

class ChunkedDecoder {
 public:
  struct Step {
    std::size_t consumed = 0;  // bytes of the input used, the data bytes included
    std::string_view data;     // body bytes found (a view into the input); may be empty
  };

  // Reads from the start of `input` up to and including the next run of body bytes. Errors carry
  // the decoder's text.
  std::expected<Step, std::string> next(std::string_view input);

  [[nodiscard]] bool done() const { return state_ == State::done; }

 private:
  enum class State { size, extension, size_end, data, data_cr, data_lf, done };
  State state_ = State::size;
  bool saw_digit_ = false;
  std::uint64_t left_ = 0;  // of the current chunk
};

}  // namespace pelmora
