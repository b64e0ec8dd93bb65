#include "app/backend/base64.hpp"

#include <algorithm>

#include "app/backend/huge_pages.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pelmora {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encodes whole groups of three bytes; returns how many bytes it took (a multiple of three).
using GroupEncoder = std::size_t (*)(const unsigned char* in, std::size_t n, char* out);

std::size_t encode_groups_scalar(const unsigned char* in, std::size_t n, char* out) {
  const std::size_t whole = n / 3 * 3;
  for (std::size_t i = 0; i < whole; i += 3) {
    const std::uint32_t v =
        (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | std::uint32_t{in[i + 2]};
    out[0] = kAlphabet[v >> 18];
    out[1] = kAlphabet[(v >> 12) & 63];
    out[2] = kAlphabet[(v >> 6) & 63];
    out[3] = kAlphabet[v & 63];
    out += 4;
  }
  return whole;
}

#if defined(__x86_64__)
// Twelve bytes become sixteen characters per step, all in vector registers: a table lookup per
// character is what kept a large body's encoding far below memory speed.
__attribute__((target("ssse3"))) std::size_t encode_groups_ssse3(const unsigned char* in,
                                                                 std::size_t n, char* out) {
  // Each 32-bit lane gets the bytes b, a, c, b of its group a b c, which puts every 6-bit index
  // within reach of one 16-bit multiply.
  const __m128i spread = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  // What to add to an index for its character: the ranges A-Z, a-z, 0-9, "+" and "/".
  const __m128i offsets =
      _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                    '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  std::size_t taken = 0;
  // Sixteen bytes are loaded for twelve used, so the last step needs four to spare.
  while (n - taken >= 16) {
    const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + taken));
    const __m128i lanes = _mm_shuffle_epi8(loaded, spread);
    const __m128i high = _mm_mulhi_epu16(_mm_and_si128(lanes, _mm_set1_epi32(0x0fc0fc00)),
                                         _mm_set1_epi32(0x04000040));
    const __m128i low = _mm_mullo_epi16(_mm_and_si128(lanes, _mm_set1_epi32(0x003f03f0)),
                                        _mm_set1_epi32(0x01000010));
    const __m128i indices = _mm_or_si128(high, low);
    // 0..25 -> 13 ("A"), 26..51 -> 0, 52..61 -> 1..10, 62 -> 11, 63 -> 12.
    __m128i range = _mm_subs_epu8(indices, _mm_set1_epi8(51));
    const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(26), indices);
    range = _mm_or_si128(range, _mm_and_si128(upper, _mm_set1_epi8(13)));
    const __m128i text = _mm_add_epi8(indices, _mm_shuffle_epi8(offsets, range));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), text);
    taken += 12;
    out += 16;
  }
  return taken + encode_groups_scalar(in + taken, n - taken, out);
}
#endif

GroupEncoder pick_group_encoder() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("ssse3"))
    return &encode_groups_ssse3;
#endif
  return &encode_groups_scalar;
}

// Picked once per process: whether the processor has the vector instructions.
GroupEncoder group_encoder() {
  static const GroupEncoder encoder = pick_group_encoder();
  return encoder;
}

}  // namespace

void Base64Writer::reserve(std::size_t bytes, std::size_t spare) {
  grow_to(text_.size() + (carried_ + bytes + 2) / 3 * 4 + spare);
}

void Base64Writer::grow_to(std::size_t capacity) {
  if (capacity <= text_.capacity())
    return;
  text_.reserve(std::max(capacity, 2 * text_.capacity()));
  // What lies beyond the text is fresh memory that is about to be written.
  advise_huge_pages(text_.data() + text_.size(), text_.capacity() - text_.size());
}

void Base64Writer::append(std::string_view bytes) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  if (carried_ > 0) {
    // Complete the group that the last call left open.
    const std::size_t taken = std::min(n, carry_.size() - carried_);
    std::copy_n(in, taken, carry_.begin() + static_cast<std::ptrdiff_t>(carried_));
    carried_ += taken;
    in += taken;
    n -= taken;
    if (carried_ < carry_.size())
      return;
    const std::size_t at = text_.size();
    text_.resize(at + 4);
    encode_groups_scalar(carry_.data(), carry_.size(), text_.data() + at);
    carried_ = 0;
  }
  const std::size_t whole = n / 3 * 3;
  if (whole > 0) {
    const std::size_t at = text_.size();
    const std::size_t size = at + whole / 3 * 4;
    grow_to(size);
    // The size is returned as computed here: GCC 12's library hands the operation the new
    // capacity instead of the requested size when it had to grow.
    text_.resize_and_overwrite(size, [&](char* data, std::size_t) {
      group_encoder()(in, whole, data + at);
      return size;
    });
  }
  carried_ = n - whole;
  std::copy_n(in + whole, carried_, carry_.begin());
}

std::string Base64Writer::finish() && {
  if (carried_ > 0) {
    std::uint32_t v = std::uint32_t{carry_[0]} << 16;
    if (carried_ == 2)
      v |= std::uint32_t{carry_[1]} << 8;
    const char tail[4] = {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63],
                          carried_ == 2 ? kAlphabet[(v >> 6) & 63] : '=', '='};
    text_.append(tail, 4);
    carried_ = 0;
  }
  return std::move(text_);
}

std::string base64_encode(std::string_view bytes, std::size_t spare) {
  Base64Writer writer;
  writer.reserve(bytes.size(), spare);
  writer.append(bytes);
  return std::move(writer).finish();
}

}  // namespace pelmora
