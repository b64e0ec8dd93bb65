#include "app/context/context_failure.hpp"

#include <string>

#include "platform/fatal.hpp"

namespace pelmora {

void fail_unwrap(std::string_view error_description) {
  std::string message = "called `Result::unwrap()` on an `Err` value: ";
  message.append(error_description);
  platform::fail_fast(message);
}

void fail_allocation(std::size_t size) {
  // Built in a fixed buffer: the heap is what just ran out.
  char text[64] = "memory allocation of ";
  std::size_t at = std::char_traits<char>::length(text);
  char digits[24];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + size % 10);
    size /= 10;
  } while (size != 0);
  while (count != 0) {
    text[at++] = digits[--count];
  }
  for (const char c : std::string_view(" bytes failed")) {
    text[at++] = c;
  }
  platform::fail_fast(std::string_view(text, at));
}

}  // namespace pelmora
