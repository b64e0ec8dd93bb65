#pragma once
// The fatal ends of making the application context, with their fixed texts.
#include <cstddef>
#include <string_view>

namespace pelmora {

// A value that cannot be invalid was: "called `Result::unwrap()` on an `Err` value: " and the
// parser's description.
[[noreturn]] void fail_unwrap(std::string_view error_description);

// "memory allocation of {size} bytes failed".
[[noreturn]] void fail_allocation(std::size_t size);

}  // namespace pelmora
