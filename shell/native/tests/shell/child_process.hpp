#pragma once
// Runs a program as a real child process with a chosen environment and collects how it ended.
#include <string>
#include <vector>

namespace pelmora::test {

struct ChildResult {
  bool exited = false;  // ended through exit()
  int exit_code = -1;
  bool signalled = false;  // ended by a signal
  int signal = 0;
  bool timed_out = false;
  std::string standard_error;
};

// `environment` is the whole environment of the child ("NAME=value").
ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, int timeout_ms = 20000);

}  // namespace pelmora::test
