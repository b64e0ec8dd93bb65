#include "app/embedded/brotli_decode.hpp"

#include <brotli/decode.h>

#include <algorithm>

#include "platform/owned.hpp"

namespace pelmora {

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::string_view compressed) {
  const platform::Owned<BrotliDecoderState, BrotliDecoderDestroyInstance> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) {
    return std::nullopt;
  }
  // Start at the stored length and grow: most files need a few doublings at most.
  std::vector<std::uint8_t> out(compressed.size());
  std::size_t available_in = compressed.size();
  auto next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
  std::size_t produced = 0;
  for (;;) {
    std::size_t available_out = out.size() - produced;
    std::uint8_t* next_out = out.data() + produced;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    produced = static_cast<std::size_t>(next_out - out.data());
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (available_in != 0) {
          return std::nullopt;  // trailing bytes after the stream: not what the build wrote
        }
        out.resize(produced);
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        out.resize(std::max<std::size_t>(out.size() * 2, 64));
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated stream
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

}  // namespace pelmora
