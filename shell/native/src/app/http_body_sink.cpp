#include "app/http_body_sink.hpp"

#include <algorithm>

namespace pelmora {

void BodySink::expect_length(std::uint64_t length) {
  if (!gzip_)
    body_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length, cap_)));
}

std::span<char> BodySink::room(std::size_t want) {
  const std::size_t left = cap_ - std::min(cap_, body_.size());
  if (left == 0) {
    full_ = true;
    return {};
  }
  const std::size_t n = std::min(want, left);
  return body_.spare(n).first(n);
}

std::expected<BodySink::Progress, std::string> BodySink::write(std::string_view bytes) {
  if (gzip_) {
    auto progress = gzip_->feed(bytes, body_, cap_);
    if (!progress)
      return std::unexpected(std::move(progress.error()));
    full_ = *progress == GzipDecoder::Progress::full;
    return full_ ? Progress::full : Progress::more;
  }
  const std::size_t left = cap_ - std::min(cap_, body_.size());
  body_.append(bytes.substr(0, left));
  full_ = bytes.size() > left;
  return full_ ? Progress::full : Progress::more;
}

std::expected<void, std::string> BodySink::finish() const {
  if (gzip_ && !full_)
    return gzip_->finish();
  return {};
}

}  // namespace pelmora
