#pragma once
// The program's asynchronous run time: a few worker threads for command tasks, which never wait
// for anything, and a pool of blocking threads for work that does (network exchanges).
//
// Command tasks are written in continuation style: a task hands blocking work to the pool
// together with the continuation that receives its result, and returns at once. The
// continuation runs on a worker thread again, so no worker ever waits for the network.
#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace pelmora::platform {

struct RuntimeOptions {
  std::size_t worker_threads = 0;                         // 0: one per processor
  std::size_t max_blocking_threads = 512;                 // further blocking jobs wait in the queue
  std::chrono::milliseconds blocking_keep_alive{10'000};  // idle pool threads end after this
  std::size_t thread_stack_size = 2 * 1024 * 1024;
};

// A blocking job that never ran because the run time went away first.
struct JoinError {
  std::uint64_t task_id = 0;
  [[nodiscard]] std::string text() const;  // "task {id} was cancelled"
};

class Runtime {
 public:
  using Task = std::move_only_function<void()>;

  explicit Runtime(RuntimeOptions options = {});
  // Blocking jobs still queued are cancelled (their continuations get a JoinError on the
  // destroying thread); jobs already running finish on their own threads.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Starts a command task on a worker thread; nothing keeps its handle.
  void spawn(Task task);

  // Runs `job` on a blocking-pool thread and hands its result, or the join error, to `then`,
  // which runs on a worker thread.
  template <std::invocable Job, typename Then>
  void spawn_blocking(Job job, Then then) {
    using Result = std::invoke_result_t<Job&>;
    using Outcome = std::expected<Result, JoinError>;
    const std::uint64_t id = next_task_id();
    auto shared_then = std::make_shared<Then>(std::move(then));
    Task run = [this_state = state_, job = std::move(job), shared_then]() mutable {
      Outcome outcome{job()};
      spawn_on(this_state, [shared_then, outcome = std::move(outcome)]() mutable {
        (*shared_then)(std::move(outcome));
      });
    };
    Task cancel = [shared_then, id]() mutable {
      (*shared_then)(Outcome{std::unexpected(JoinError{id})});
    };
    queue_blocking(id, std::move(run), std::move(cancel));
  }

  // Program-wide task numbers, from 1 upward.
  static std::uint64_t next_task_id();

  struct State;

 private:
  static void spawn_on(const std::shared_ptr<State>& state, Task task);
  void queue_blocking(std::uint64_t id, Task run, Task cancel);

  std::shared_ptr<State> state_;
};

// The program-wide run time, created on first use (once, thread-safe) and kept for the life of
// the process.
Runtime& runtime();

}  // namespace pelmora::platform
