/*
 * Decodes the chunked coding byte by byte as a state machine that keeps its place between calls. A
 * size line or chunk end may therefore be split across reads. Each call stops at the first run of
 * data and returns it as a view into the input. The caller passes that run on and calls again with
 * the rest.
 */
#include "app/backend/http/chunked.hpp"

#include <algorithm>

#include "app/backend/http/ascii.hpp"

namespace pelmora {

std::expected<ChunkedDecoder::Step, std::string> ChunkedDecoder::next(std::string_view input) {
  Step step;
  while (step.consumed < input.size() && state_ != State::done) {
    const char c = input[step.consumed];
    switch (state_) {
      case State::size: {
        const int digit = hex_digit_value(c);
        if (digit >= 0) {
          // A size that needs more than 60 bits is no size a body can have.
          if (left_ >> 60 != 0)
            return std::unexpected(std::string("chunk size too large"));
          left_ = left_ * 16 + static_cast<std::uint64_t>(digit);
          saw_digit_ = true;
          break;
        }
        // The size ends at ';', space, tab, CR or LF, and only after at least one digit.
        if (!saw_digit_ || (c != ';' && c != ' ' && c != '\t' && c != '\r' && c != '\n'))
          return std::unexpected(std::string("invalid chunk size"));
        state_ = c == '\n' ? State::size_end : State::extension;
        break;
      }
      case State::extension:
        if (c == '\n')
          state_ = State::size_end;
        break;
      case State::data: {
        // Takes what is there, up to the chunk's rest. For example, with 10 left and 4 given, 4
        // are taken and the state stays data.
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(left_, input.size() - step.consumed));
        step.data = input.substr(step.consumed, n);
        step.consumed += n;
        left_ -= n;
        if (left_ == 0)
          state_ = State::data_cr;
        // Returns without the shared increment, since consumed already counts the n bytes.
        return step;
      }
      case State::data_cr:
        if (c == '\r') {
          state_ = State::data_lf;
          break;
        }
        // The CR is optional, so a bare LF also ends a chunk.
        [[fallthrough]];
      case State::data_lf:
        if (c != '\n')
          return std::unexpected(std::string("invalid chunk end"));
        state_ = State::size;
        saw_digit_ = false;
        break;
      case State::size_end:  // left at once below
      case State::done:
        break;
    }
    ++step.consumed;
    if (state_ == State::size_end) {
      // The size line is complete: a chunk follows, or the last chunk ends the body.
      state_ = left_ == 0 ? State::done : State::data;
    }
  }
  // If the input ran out outside data, the returned data is empty.
  return step;
}

}  // namespace pelmora
