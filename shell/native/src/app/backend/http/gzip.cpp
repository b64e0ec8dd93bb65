#include "app/backend/http/gzip.hpp"

#include <algorithm>
#include <limits>

namespace pelmora {
namespace {

std::string decoder_message(const z_stream& stream, int rc) {
  if (rc == Z_DATA_ERROR && stream.total_out == 0 && stream.msg != nullptr &&
      std::string_view(stream.msg) == "incorrect header check") {
    return "invalid gzip header";
  }
  return stream.msg != nullptr ? stream.msg : "invalid gzip data";
}

}  // namespace

GzipDecoder::GzipDecoder() {
  // 16 + MAX_WBITS: the gzip wrapper only, as the reply announced.
  started_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK;
}

GzipDecoder::~GzipDecoder() {
  if (started_)
    inflateEnd(&stream_);
}

std::expected<GzipDecoder::Progress, std::string> GzipDecoder::feed(std::string_view input,
                                                                    std::span<char> scratch,
                                                                    std::size_t& room,
                                                                    BodyConsumer& out) {
  if (!started_)
    return std::unexpected(std::string("gzip decoder could not be set up"));
  while (!input.empty() && state_ != State::trailing) {
    if (state_ != State::in_member) {
      if (input.front() != '\x1f') {
        if (state_ == State::first_member)
          return std::unexpected(std::string("invalid gzip header"));
        state_ = State::trailing;
        break;
      }
      if (state_ == State::between_members)
        inflateReset(&stream_);
      state_ = State::in_member;
    }
    const std::size_t given = std::min<std::size_t>(input.size(), std::numeric_limits<uInt>::max());
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream_.avail_in = static_cast<uInt>(given);
    int rc = Z_OK;
    do {
      // Once the cap's bytes are held, nothing more is decoded, or read.
      if (room == 0)
        return Progress::full;
      const std::size_t offered =
          std::min<std::size_t>({scratch.size(), room, std::numeric_limits<uInt>::max()});
      stream_.next_out = reinterpret_cast<Bytef*>(scratch.data());
      stream_.avail_out = static_cast<uInt>(offered);
      rc = inflate(&stream_, Z_NO_FLUSH);
      // What this call produced counts before its verdict: inflate goes on to check the trailer
      // in the same call that writes the last bytes, when the trailer came with them. Once those
      // bytes fill the cap, the rest goes unjudged however the reads were split.
      const std::size_t produced = offered - stream_.avail_out;
      out.append({scratch.data(), produced});
      room -= produced;
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
        if (room == 0)
          return Progress::full;
        return std::unexpected(decoder_message(stream_, rc));
      }
    } while (rc == Z_OK && stream_.avail_out == 0);  // a full output buffer may leave more
    const std::size_t used = given - stream_.avail_in;
    input.remove_prefix(used);
    if (rc == Z_STREAM_END)
      state_ = State::between_members;
    else if (used == 0)
      break;  // no progress without more input
  }
  return room == 0 ? Progress::full : Progress::more;
}

std::expected<void, std::string> GzipDecoder::finish() const {
  if (state_ == State::in_member)
    return std::unexpected(std::string("unexpected end of gzip stream"));
  return {};
}

}  // namespace pelmora
