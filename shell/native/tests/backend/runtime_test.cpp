// The run time: tasks on worker threads, the bounded blocking pool with its queue, task numbers,
// cancellation of queued jobs and the fatal end when no thread can be started.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <optional>
#include <thread>

#include "platform/runtime.hpp"

namespace pelmora::platform {
namespace {

using namespace std::chrono_literals;

TEST(Runtime, SpawnedTasksRunOnAWorkerThread) {
  Runtime rt(RuntimeOptions{.worker_threads = 2});
  std::promise<std::thread::id> ran_on;
  rt.spawn([&] { ran_on.set_value(std::this_thread::get_id()); });
  auto future = ran_on.get_future();
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  EXPECT_NE(future.get(), std::this_thread::get_id());
}

TEST(Runtime, BlockingResultReachesTheContinuationOnAWorker) {
  Runtime rt(RuntimeOptions{.worker_threads = 1});
  std::promise<std::pair<int, std::thread::id>> done;
  std::thread::id job_thread;
  rt.spawn_blocking(
      [&] {
        job_thread = std::this_thread::get_id();
        return 42;
      },
      [&](std::expected<int, JoinError> result) {
        done.set_value({result.value_or(-1), std::this_thread::get_id()});
      });
  auto future = done.get_future();
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  const auto [value, continuation_thread] = future.get();
  EXPECT_EQ(value, 42);
  EXPECT_NE(continuation_thread, job_thread);  // the pool thread is free for the next job
}

TEST(Runtime, PoolIsBoundedAndFurtherJobsWaitInItsQueue) {
  constexpr int kLimit = 3;
  constexpr int kJobs = 12;
  Runtime rt(RuntimeOptions{.worker_threads = 1, .max_blocking_threads = kLimit});
  std::atomic<int> running{0};
  std::atomic<int> peak{0};
  std::latch finished(kJobs);
  for (int i = 0; i < kJobs; ++i) {
    rt.spawn_blocking(
        [&] {
          const int now = ++running;
          int seen = peak.load();
          while (now > seen && !peak.compare_exchange_weak(seen, now)) {
          }
          // The first jobs wait for each other, so that the pool is seen full however slowly a
          // busy machine starts its threads; then each holds its thread a while, in which a pool
          // without a bound would start the jobs still waiting.
          const auto deadline = std::chrono::steady_clock::now() + 10s;
          while (peak.load() < kLimit && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
          std::this_thread::sleep_for(30ms);
          --running;
          return 0;
        },
        [&](std::expected<int, JoinError>) { finished.count_down(); });
  }
  finished.wait();
  EXPECT_EQ(peak.load(), kLimit);
}

TEST(Runtime, JobsRunSideBySideUpToTheLimit) {
  constexpr int kJobs = 40;
  Runtime rt(RuntimeOptions{.worker_threads = 1});
  std::atomic<int> started{0};
  std::atomic<int> all_met{0};
  std::latch finished(kJobs);
  for (int i = 0; i < kJobs; ++i) {
    // Each job waits for all others to have started: only possible with one thread each.
    rt.spawn_blocking(
        [&] {
          ++started;
          const auto deadline = std::chrono::steady_clock::now() + 10s;
          while (started.load() < kJobs && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
          }
          return started.load();
        },
        [&](std::expected<int, JoinError> r) {
          if (r && *r == kJobs)
            ++all_met;
          finished.count_down();
        });
  }
  finished.wait();
  EXPECT_EQ(all_met.load(), kJobs);
}

TEST(Runtime, TaskNumbersRiseProgramWide) {
  const auto a = Runtime::next_task_id();
  const auto b = Runtime::next_task_id();
  EXPECT_GE(a, 1u);
  EXPECT_EQ(b, a + 1);
}

TEST(Runtime, QueuedJobsAreCancelledWhenTheRunTimeGoesAway) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<std::string> first;
  std::promise<std::string> second;
  std::latch blocking(1);
  {
    std::optional<Runtime> rt(std::in_place,
                              RuntimeOptions{.worker_threads = 1, .max_blocking_threads = 1});
    rt->spawn_blocking(
        [&] {
          blocking.count_down();
          released.wait();
          return std::string("ran");
        },
        [&](std::expected<std::string, JoinError> r) {
          first.set_value(r ? *r : r.error().text());
        });
    blocking.wait();
    const auto next_id = Runtime::next_task_id() + 1;
    rt->spawn_blocking([] { return std::string("never"); },
                       [&](std::expected<std::string, JoinError> r) {
                         second.set_value(r ? *r : r.error().text());
                       });
    // The queued job's continuation answers while the run time is taken down.
    rt.reset();
    EXPECT_EQ(second.get_future().get(), "task " + std::to_string(next_id) + " was cancelled");
  }
  // The job that was already running finishes on its own and still gets its answer out.
  release.set_value();
  auto f = first.get_future();
  ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(f.get(), "ran");
}

TEST(RuntimeDeathTest, ThreadThatCannotStartEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A stack no system can map makes the thread's creation fail for real.
  EXPECT_DEATH(
      {
        Runtime rt(RuntimeOptions{.worker_threads = 1, .thread_stack_size = std::size_t{1} << 46});
      },
      "OS can't spawn worker thread: ");
}

TEST(Runtime, ProgramWideRunTimeIsCreatedOnce) {
  EXPECT_EQ(&runtime(), &runtime());
}

}  // namespace
}  // namespace pelmora::platform
