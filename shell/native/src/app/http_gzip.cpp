#include "app/http_gzip.hpp"

#include <algorithm>
#include <array>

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
                                                                    std::string& out,
                                                                    std::size_t cap) {
  if (!started_)
    return std::unexpected(std::string("gzip decoder could not be set up"));
  if (input.empty() || ended_)
    return Progress::more;  // bytes after the stream are ignored
  if (!saw_input_ && input.front() != '\x1f') {
    return std::unexpected(std::string("invalid gzip header"));
  }
  saw_input_ = true;
  std::array<unsigned char, 64 * 1024> buffer{};
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream_.avail_in = static_cast<uInt>(input.size());
  while (true) {
    stream_.next_out = buffer.data();
    stream_.avail_out = static_cast<uInt>(buffer.size());
    const int rc = inflate(&stream_, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      return std::unexpected(decoder_message(stream_, rc));
    }
    const std::size_t produced = buffer.size() - stream_.avail_out;
    const std::size_t room = cap - std::min(cap, out.size());
    out.append(reinterpret_cast<const char*>(buffer.data()), std::min(produced, room));
    if (produced > room)
      return Progress::full;
    if (rc == Z_STREAM_END) {
      ended_ = true;
      return Progress::more;
    }
    // Go on while input is left or the output buffer came back full (more may be pending).
    if (rc == Z_BUF_ERROR || (stream_.avail_in == 0 && stream_.avail_out != 0)) {
      return Progress::more;
    }
  }
}

std::expected<void, std::string> GzipDecoder::finish() const {
  if (saw_input_ && !ended_)
    return std::unexpected(std::string("unexpected end of gzip stream"));
  return {};
}

}  // namespace pelmora
