#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// Base64 text made as the bytes come, so that a large body never has to be held as bytes first.
class Base64Writer {
 public:
  // Room for the text of `bytes` more bytes and `spare` characters beyond it.
  void reserve(std::size_t bytes, std::size_t spare);
  void append(std::string_view bytes);
  // The text, its last group padded.
  std::string finish() &&;

 private:
  void grow_to(std::size_t capacity);

  std::string text_;
  std::array<unsigned char, 3> carry_{};  // bytes of a group that is not complete yet
  std::size_t carried_ = 0;
};

// `spare` reserves room beyond the text, so that a caller can wrap it without reallocating.
std::string base64_encode(std::string_view bytes, std::size_t spare = 0);

}  // namespace pelmora
