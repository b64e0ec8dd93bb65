#pragma once
// A growable byte buffer that hands out its spare room uninitialised, so that a reply body can be
// read or decoded straight into it: tens of megabytes are then written exactly once.
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "platform/owned.hpp"

namespace pelmora {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(ByteBuffer&& other) noexcept
      : data_(std::move(other.data_)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] std::string_view view() const { return {data_.get(), size_}; }

  // Room for at least `total` bytes in all.
  void reserve(std::size_t total);
  // The uninitialised room after the bytes held: at least `at_least` bytes.
  std::span<char> spare(std::size_t at_least);
  // Counts `n` bytes written at the start of the spare room as held.
  void commit(std::size_t n) { size_ += n; }
  void append(std::string_view bytes);
  // Keeps only the first `n` bytes.
  void truncate(std::size_t n) { size_ = n < size_ ? n : size_; }

 private:
  static void release(char* bytes);

  platform::Owned<char, &ByteBuffer::release> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace pelmora
