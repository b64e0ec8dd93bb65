#include "app/base64.hpp"

namespace pelmora {

// A plain table encoder. OpenSSL's EVP_EncodeBlock looks every character up in constant time,
// which is right for secrets but made it the slowest step of relaying a large public body.
std::string base64_encode(std::string_view bytes, std::size_t spare) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t encoded = (bytes.size() + 2) / 3 * 4;
  std::string out;
  out.reserve(encoded + spare);
  out.resize_and_overwrite(encoded, [&](char* data, std::size_t) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole = bytes.size() / 3 * 3;
    char* o = data;
    for (std::size_t i = 0; i < whole; i += 3) {
      const std::uint32_t v =
          (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | std::uint32_t{in[i + 2]};
      o[0] = kAlphabet[v >> 18];
      o[1] = kAlphabet[(v >> 12) & 63];
      o[2] = kAlphabet[(v >> 6) & 63];
      o[3] = kAlphabet[v & 63];
      o += 4;
    }
    const std::size_t rest = bytes.size() - whole;
    if (rest > 0) {
      std::uint32_t v = std::uint32_t{in[whole]} << 16;
      if (rest == 2)
        v |= std::uint32_t{in[whole + 1]} << 8;
      o[0] = kAlphabet[v >> 18];
      o[1] = kAlphabet[(v >> 12) & 63];
      o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
      o[3] = '=';
    }
    return encoded;
  });
  return out;
}

}  // namespace pelmora
