/*
 * Passes body bytes to a BodyConsumer under a byte cap, either as they come or through a
 * GzipDecoder writing into the scratch buffer. left_ counts down what the cap still allows. full_
 * records reaching the cap, which lets finish excuse a cut gzip stream.
 */
#include "app/backend/http/body_sink.hpp"

#include <algorithm>

namespace pelmora {

BodySink::BodySink(bool gzip, std::size_t cap, BodyConsumer& consumer)
    : consumer_(consumer),
      left_(cap),
      scratch_(std::make_unique_for_overwrite<char[]>(kScratchSize)) {
  if (gzip)
    gzip_.emplace();
}

void BodySink::expect_length(std::uint64_t length) {
  // A gzip body's announced length counts encoded bytes, which says nothing of the decoded size.
  if (!gzip_)
    consumer_.expect(std::min<std::uint64_t>(length, left_));
}

std::span<char> BodySink::room(std::size_t want) {
  if (left_ == 0) {
    full_ = true;
    return {};
  }
  // For example, want 1 MiB with 100 bytes left gives 100 bytes.
  return scratch().first(std::min({want, left_, kScratchSize}));
}

void BodySink::commit(std::size_t n) {
  // The count n must be at most the size room gave.
  consumer_.append({scratch_.get(), n});
  left_ -= n;
}

std::expected<BodySink::Progress, std::string> BodySink::write(std::string_view bytes) {
  if (gzip_) {
    auto progress = gzip_->feed(bytes, scratch(), left_, consumer_);
    if (!progress)
      return std::unexpected(std::move(progress.error()));
    full_ = *progress == GzipDecoder::Progress::full;
  } else {
    const std::size_t taken = std::min(bytes.size(), left_);
    consumer_.append(bytes.substr(0, taken));
    left_ -= taken;
    full_ = left_ == 0;
  }
  return full_ ? Progress::full : Progress::more;
}

std::expected<void, std::string> BodySink::finish() const {
  // A gzip stream cut off by the cap is not checked for a proper end.
  if (gzip_ && !full_)
    return gzip_->finish();
  return {};
}

}  // namespace pelmora
