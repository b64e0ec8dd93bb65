#pragma once
// Large buffers that are written once from start to end: backed by huge pages where the system
// offers them.
#include <cstddef>

namespace pelmora {

// Asks the kernel to back the whole 2 MiB blocks within [start, start + length) with huge pages
// when they are first touched: one page fault per 2 MiB instead of one per 4 KiB. Faults are
// what writing tens of megabytes of fresh memory mostly costs, on a virtual machine all the
// more. The memory goes back to the system with the buffer, as any other. Buffers of less than
// a few blocks are left alone; a system without huge pages ignores the advice.
void advise_huge_pages(char* start, std::size_t length);

}  // namespace pelmora
