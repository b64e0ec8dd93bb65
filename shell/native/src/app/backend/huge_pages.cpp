#include "app/backend/huge_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace pelmora {

void advise_huge_pages(char* start, std::size_t length) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kBlock = 2 * 1024 * 1024;
  if (length < 4 * kBlock)
    return;
  const auto begin = (reinterpret_cast<std::uintptr_t>(start) + kBlock - 1) & ~(kBlock - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + length) & ~(kBlock - 1);
  if (end > begin)
    static_cast<void>(::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE));
#else
  static_cast<void>(start);
  static_cast<void>(length);
#endif
}

}  // namespace pelmora
