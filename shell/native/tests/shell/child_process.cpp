/*
 * Starts a program with posix_spawn, with its standard error piped back to the caller and its
 * standard output sent to /dev/null. It then reads that pipe until the pipe closes or a deadline
 * passes, and reaps the child to report how it ended. The c_strings helper builds the
 * null-terminated pointer arrays that posix_spawn needs. Those arrays point into argv_texts and
 * env_texts, so both must stay alive until the spawn call returns.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>

namespace pelmora::test {
namespace {

std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, int timeout_ms) {
  ChildResult result;
  std::array<int, 2> pipe_fds{};
  // O_CLOEXEC keeps both pipe ends out of the child apart from the dup2 copy on standard error. If
  // pipe2 fails, the default result comes back, with exited false and exit_code -1.
  if (pipe2(pipe_fds.data(), O_CLOEXEC) != 0)
    return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

  std::vector<std::string> argv_texts{program};
  argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env_texts = environment;
  auto argv = c_strings(argv_texts);
  auto envp = c_strings(env_texts);

  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or read would never see end of file and every run
  // would wait for the deadline.
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return result;
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::array<char, 4096> buffer{};
  for (;;) {
    // The remaining time is recomputed on each pass, so partial reads do not extend the total. For
    // example, with a 20000 ms limit, after 19990 ms poll waits at most 10 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd watch{pipe_fds[0], POLLIN, 0};
    // A poll timeout (0) or error (-1) loops back to recheck the deadline instead of reading.
    if (poll(&watch, 1, static_cast<int>(left.count())) <= 0)
      continue;
    const ssize_t got = read(pipe_fds[0], buffer.data(), buffer.size());
    if (got <= 0)
      break;  // the child closed its end: it has ended
    result.standard_error.append(buffer.data(), static_cast<std::size_t>(got));
  }
  close(pipe_fds[0]);

  int status = 0;
  // A child killed on timeout is still reaped here, so such a result also reports signalled with
  // SIGKILL.
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signalled = true;
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace pelmora::test
