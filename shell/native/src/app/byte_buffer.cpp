#include "app/byte_buffer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pelmora {

void ByteBuffer::release(char* bytes) {
  std::free(bytes);
}

void ByteBuffer::reserve(std::size_t total) {
  if (total <= capacity_)
    return;
  // realloc rather than new[]: a large block grows by remapping its pages, not by copying them.
  void* grown = std::realloc(data_.get(), total);
  if (grown == nullptr)
    throw std::bad_alloc();
  static_cast<void>(data_.release());
  data_.reset(static_cast<char*>(grown));
  capacity_ = total;
}

std::span<char> ByteBuffer::spare(std::size_t at_least) {
  if (capacity_ - size_ < at_least)
    reserve(std::max({size_ + at_least, capacity_ * 2, std::size_t{64 * 1024}}));
  return {data_.get() + size_, capacity_ - size_};
}

void ByteBuffer::append(std::string_view bytes) {
  if (bytes.empty())
    return;
  std::memcpy(spare(bytes.size()).data(), bytes.data(), bytes.size());
  commit(bytes.size());
}

}  // namespace pelmora
