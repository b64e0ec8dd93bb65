/*
 * Reads a reply body from the ReplyReader into the BodySink by its ReplyFraming. read_reply_body
 * dispatches on the framing: a fixed length or a read to the close goes through read_plain,
 * chunked goes through read_chunked with a ChunkedDecoder, and none reads nothing. Each loop stops
 * once the sink reports full and leaves the rest unread. sink.finish() runs only after a read that
 * did not fail.
 */
#include "app/backend/http/reply_body.hpp"

#include <algorithm>
#include <limits>

#include "app/backend/http/chunked.hpp"

namespace pelmora {
namespace {

using Result = std::expected<void, std::string>;

std::unexpected<std::string> closed_early() {
  return std::unexpected(std::string(kBodyClosedEarly));
}

// Reads `limit` bytes, or to the close when there is no limit.
Result read_plain(ReplyReader& reader, std::optional<std::uint64_t> limit, BodySink& sink) {
  // Without a limit, left starts at the largest uint64, so the loop ends only on the close, the
  // cap or an error.
  std::uint64_t left = limit.value_or(std::numeric_limits<std::uint64_t>::max());
  while (left > 0) {
    // The clamp keeps the count within size_t where that type is narrower than 64 bits.
    const auto want = static_cast<std::size_t>(
        std::min<std::uint64_t>(left, std::numeric_limits<std::size_t>::max()));
    std::size_t got = 0;
    // A direct sink lends its own buffer and the reader fills it in place; any other sink gets
    // bytes from the reader's buffer, which are taken only after the sink accepted them.
    if (sink.direct()) {
      const std::span<char> room = sink.room(want);
      if (room.empty())
        return {};  // the cap: the rest is not read
      auto n = reader.read(room);
      if (!n)
        return std::unexpected(n.error().text());
      got = *n;
      sink.commit(got);
    } else {
      // A fill that brings nothing leaves the buffer empty, so got becomes 0 and the close is
      // handled below.
      if (reader.buffered().empty()) {
        auto more = reader.fill();
        if (!more)
          return std::unexpected(more.error().text());
      }
      // The cut keeps a length-framed read from passing its end: with 10 bytes left and 25
      // buffered, 10 go to the sink and 15 stay in the reader.
      const std::string_view bytes = reader.buffered().substr(0, want);
      got = bytes.size();
      auto progress = sink.write(bytes);
      if (!progress)
        return std::unexpected(std::move(progress.error()));
      reader.take(got);
      if (*progress == BodySink::Progress::full)
        return {};
    }
    // A count of 0 means the peer closed. With a length, any close before it is reached fails, for
    // example after 60 of 100 bytes.
    if (got == 0) {
      if (limit)
        return closed_early();
      // Here the close is the body's only end: one the peer did not make ends nothing.
      return reader.closed_cleanly() ? Result{} : std::unexpected(std::string(kConnectionCut));
    }
    left -= got;
  }
  return {};
}

Result read_chunked(ReplyReader& reader, BodySink& sink) {
  ChunkedDecoder decoder;
  while (!decoder.done()) {
    if (reader.buffered().empty()) {
      auto more = reader.fill();
      if (!more)
        return std::unexpected(more.error().text());
      if (!*more)
        return closed_early();
    }
    // The reader is advanced only after the sink took the decoded data, so a failed write leaves
    // its buffer as it was.
    auto step = decoder.next(reader.buffered());
    if (!step)
      return std::unexpected(std::move(step.error()));
    auto progress = sink.write(step->data);
    if (!progress)
      return std::unexpected(std::move(progress.error()));
    reader.take(step->consumed);
    if (*progress == BodySink::Progress::full)
      return {};
  }
  return {};
}

}  // namespace

Result read_reply_body(ReplyReader& reader, const ReplyFraming& framing, BodySink& sink) {
  using Kind = ReplyFraming::Kind;
  Result read;
  switch (framing.kind) {
    // No body: sink.finish() is not called either.
    case Kind::none:
      return {};
    case Kind::length:
      // The sink learns the declared length before any byte arrives.
      sink.expect_length(framing.length);
      read = read_plain(reader, framing.length, sink);
      break;
    case Kind::chunked:
      read = read_chunked(reader, sink);
      break;
    case Kind::until_close:
      read = read_plain(reader, std::nullopt, sink);
      break;
  }
  if (!read)
    return read;
  return sink.finish();
}

}  // namespace pelmora
