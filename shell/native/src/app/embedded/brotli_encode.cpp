#include "app/embedded/brotli_encode.hpp"

#include <brotli/encode.h>

#include <cstdint>

namespace pelmora {

std::expected<std::string, std::string> brotli_compress(std::string_view bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  if (out.empty()) {
    return std::unexpected("input too large for Brotli");
  }
  std::size_t out_size = out.size();
  if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                            bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            &out_size,
                            reinterpret_cast<std::uint8_t*>(out.data())) != BROTLI_TRUE) {
    return std::unexpected("Brotli compression failed");
  }
  out.resize(out_size);
  return out;
}

}  // namespace pelmora
