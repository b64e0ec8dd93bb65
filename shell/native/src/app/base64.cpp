#include "app/base64.hpp"

#include <openssl/evp.h>

#include <algorithm>

namespace pelmora {

std::string base64_encode(std::string_view bytes) {
  // EVP_EncodeBlock takes an int length: encode in whole groups of three bytes per round.
  constexpr std::size_t kChunk = 3 * 1024 * 1024;
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');  // +1: the encoder's closing NUL
  std::size_t written = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    const int produced = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                                         reinterpret_cast<const unsigned char*>(bytes.data() + at),
                                         static_cast<int>(n));
    written += static_cast<std::size_t>(produced);
  }
  out.resize(written);
  return out;
}

}  // namespace pelmora
