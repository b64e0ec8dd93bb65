#include "platform/runtime.hpp"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/fatal.hpp"

namespace pelmora::platform {

struct Runtime::State {
  explicit State(RuntimeOptions o) : options(o) {}

  const RuntimeOptions options;

  // Command tasks.
  std::mutex task_mutex;
  std::condition_variable task_ready;
  std::deque<Task> tasks;
  bool stopping = false;

  // Blocking pool.
  struct Job {
    std::uint64_t id;
    Task run;
    Task cancel;
  };
  std::mutex pool_mutex;
  std::condition_variable job_ready;
  std::deque<Job> jobs;
  std::size_t pool_threads = 0;
  std::size_t idle_threads = 0;
  bool pool_stopping = false;
};

namespace {

using State = Runtime::State;

// Threads are created detached, each owning a share of the state, so that a job still running
// when its run time goes away keeps what it needs.
void start_thread(std::size_t stack_size, std::move_only_function<void()> body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  int error = pthread_attr_setstacksize(&attr, stack_size);
  auto owned = std::make_unique<std::move_only_function<void()>>(std::move(body));
  if (error == 0) {
    pthread_t thread{};
    error = pthread_create(
        &thread, &attr,
        [](void* arg) -> void* {
          std::unique_ptr<std::move_only_function<void()>> fn(
              static_cast<std::move_only_function<void()>*>(arg));
          (*fn)();
          return nullptr;
        },
        owned.get());
  }
  pthread_attr_destroy(&attr);
  if (error != 0) {
    fail_fast("OS can't spawn worker thread: " + std::string(std::strerror(error)) + " (os error " +
              std::to_string(error) + ")");
  }
  static_cast<void>(owned.release());  // the new thread owns it now
}

void worker_loop(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->task_mutex);
  while (true) {
    state->task_ready.wait(lock, [&] { return state->stopping || !state->tasks.empty(); });
    if (state->tasks.empty())
      return;  // stopping, and nothing left to run
    Runtime::Task task = std::move(state->tasks.front());
    state->tasks.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

void pool_loop(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->pool_mutex);
  while (true) {
    if (!state->jobs.empty()) {
      State::Job job = std::move(state->jobs.front());
      state->jobs.pop_front();
      lock.unlock();
      job.run();
      job = {};  // free what the job held before waiting for the next one
      lock.lock();
      continue;
    }
    if (state->pool_stopping)
      break;
    ++state->idle_threads;
    const bool woken = state->job_ready.wait_for(lock, state->options.blocking_keep_alive, [&] {
      return state->pool_stopping || !state->jobs.empty();
    });
    --state->idle_threads;
    if (!woken)
      break;  // idle for the keep-alive time
  }
  --state->pool_threads;
}

}  // namespace

std::string JoinError::text() const {
  return "task " + std::to_string(task_id) + " was cancelled";
}

Runtime::Runtime(RuntimeOptions options) : state_(std::make_shared<State>(options)) {
  std::size_t workers = options.worker_threads;
  if (workers == 0)
    workers = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t i = 0; i < workers; ++i) {
    start_thread(options.thread_stack_size, [state = state_] { worker_loop(state); });
  }
}

Runtime::~Runtime() {
  std::deque<State::Job> cancelled;
  {
    std::lock_guard lock(state_->pool_mutex);
    state_->pool_stopping = true;
    cancelled.swap(state_->jobs);
  }
  state_->job_ready.notify_all();
  {
    std::lock_guard lock(state_->task_mutex);
    state_->stopping = true;
  }
  state_->task_ready.notify_all();
  for (State::Job& job : cancelled)
    job.cancel();
}

std::uint64_t Runtime::next_task_id() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Runtime::spawn(Task task) {
  spawn_on(state_, std::move(task));
}

void Runtime::spawn_on(const std::shared_ptr<State>& state, Task task) {
  {
    std::lock_guard lock(state->task_mutex);
    if (!state->stopping) {
      state->tasks.push_back(std::move(task));
      state->task_ready.notify_one();
      return;
    }
  }
  // The workers are gone: the continuation of a job that outlived its run time still gets to
  // answer, here on the thread that finished the job.
  task();
}

void Runtime::queue_blocking(std::uint64_t id, Task run, Task cancel) {
  std::unique_lock lock(state_->pool_mutex);
  if (state_->pool_stopping) {
    lock.unlock();
    cancel();
    return;
  }
  state_->jobs.push_back(State::Job{id, std::move(run), std::move(cancel)});
  // Idle threads each take one queued job; start a thread only when they cannot cover the queue.
  if (state_->jobs.size() > state_->idle_threads &&
      state_->pool_threads < state_->options.max_blocking_threads) {
    ++state_->pool_threads;
    start_thread(state_->options.thread_stack_size, [state = state_] { pool_loop(state); });
  }
  state_->job_ready.notify_one();
}

Runtime& runtime() {
  // Never destroyed: pool threads may still be running when the process exits.
  static Runtime* const instance = std::make_unique<Runtime>().release();
  return *instance;
}

}  // namespace pelmora::platform
