#include "platform/fatal.hpp"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pelmora::platform {
namespace {

std::string current_thread_name() {
  std::array<char, 64> name{};
  if (pthread_getname_np(pthread_self(), name.data(), name.size()) != 0 || name[0] == '\0') {
    return "<unnamed>";
  }
  return name.data();
}

// Plain write(2): the stdio buffers may be in any state when things go wrong.
void write_all(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0)
      return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void fail_fast(std::string_view message, std::source_location where) {
  // Built before writing so that the two lines leave together.
  std::string report = "thread '" + current_thread_name() + "' failed at " + where.file_name() +
                       ":" + std::to_string(where.line()) + ":\n";
  report.append(message);
  report.push_back('\n');
  write_all(report);
  std::abort();
}

}  // namespace pelmora::platform
