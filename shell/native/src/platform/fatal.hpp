#pragma once
// The one way the program ends on a failure it cannot carry on from: the message goes to
// standard error after a line naming the failing thread and the place, then the process aborts at
// once — no unwinding, no atexit handlers, no exit code of the program's own.
#include <source_location>
#include <string_view>

namespace pelmora::platform {

[[noreturn]] void fail_fast(std::string_view message,
                            std::source_location where = std::source_location::current());

}  // namespace pelmora::platform
