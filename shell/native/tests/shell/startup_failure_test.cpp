// Start-up failures end the process at once: the message on standard error after a line naming
// the thread and the place, then an abort (no exit code of the program's own). Every case runs
// the real program in a child process without a display, so a case that got as far as the
// window would fail with the build's text instead.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace {

using pelmora::test::ChildResult;
using pelmora::test::run_child;

std::vector<std::string> headless_environment(const std::string& failing_step) {
  std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=/nonexistent-home",
                               "XDG_DATA_HOME=/tmp/pelmora-startup-test"};
  if (!failing_step.empty())
    env.push_back("PELMORA_TEST_FAIL=" + failing_step);
  return env;
}

struct FailureCase {
  const char* name;
  const char* failing_step;  // what the test build is asked to fail; "" for nothing
  const char* thread;        // the thread the line before the message names
  const char* message;       // the whole message line
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class StartupFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailure, WritesItsMessageAndAborts) {
  const FailureCase& c = GetParam();
  const ChildResult result =
      run_child(PELMORA_SEAMS_BINARY, {}, headless_environment(c.failing_step));

  ASSERT_FALSE(result.timed_out) << result.standard_error;
  EXPECT_TRUE(result.signalled) << "exit code " << result.exit_code << "\n"
                                << result.standard_error;
  EXPECT_EQ(result.signal, SIGABRT);

  const std::string expected_tail = std::string(c.message) + "\n";
  const std::string& err = result.standard_error;
  ASSERT_TRUE(err.ends_with(expected_tail)) << err;
  // The line before names the failing thread and where it failed.
  const std::string before = err.substr(0, err.size() - expected_tail.size());
  EXPECT_TRUE(before.find(std::string("thread '") + c.thread + "' failed at ") != std::string::npos)
      << err;
  EXPECT_TRUE(before.ends_with(":\n")) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupFailure,
    testing::Values(
        FailureCase{"NoDisplay", "", "pelmora-publish",
                    "Pelmora App konnte nicht gestartet werden: cannot open the display "
                    "(DISPLAY is not set)"},
        FailureCase{"ContextCannotBeMade", "context", "make-context",
                    "the application context could not be made (test)"},
        FailureCase{"ContextThreadCannotStart", "thread", "pelmora-publish",
                    "unable to create thread with 8MiB stack: Resource temporarily unavailable "
                    "(os error 11)"}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST(StartupFailure, ArgumentsChangeNothing) {
  // GTK would take --display from argv; the program hands it nothing.
  const ChildResult result =
      run_child(PELMORA_SEAMS_BINARY, {"--display=:0", "--help", "x"}, headless_environment(""));
  EXPECT_TRUE(result.signalled);
  EXPECT_NE(result.standard_error.find("Pelmora App konnte nicht gestartet werden: cannot open the "
                                       "display"),
            std::string::npos)
      << result.standard_error;
}

}  // namespace
