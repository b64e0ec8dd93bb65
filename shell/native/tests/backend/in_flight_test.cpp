// Fifty calls in flight at once: each answered on its own, in the order in which the exchanges
// finish, while the main thread's loop keeps turning. Answers reach the main thread the way the
// shell's bridge hands them over: through the GLib main context.
//
// The server makes the timing deterministic instead of relying on sleeps: it holds all fifty
// requests until every one has arrived and the main loop has turned a number of times with all
// of them pending (a blocked main thread would hang here), then finishes the exchanges one by
// one, last call first, each only after the previous answer has reached the main thread.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/backend/base64.hpp"
#include "app/backend/qf_fetch.hpp"
#include "loopback_server.hpp"

namespace pelmora {
namespace {

using namespace std::chrono_literals;

constexpr int kCalls = 50;
constexpr int kTicksWhilePending = 10;

struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  int arrived = 0;
  int ticks_while_pending = 0;
  int next_to_finish = kCalls - 1;
};

struct MainThread {
  Shared* shared = nullptr;
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  std::vector<std::pair<int, platform::InvokeAnswer>> answers;  // in arrival order
};

struct Delivery {
  MainThread* main;
  int call;
  platform::InvokeAnswer answer;
};

gboolean deliver(gpointer data) {
  auto* d = static_cast<Delivery*>(data);
  MainThread& main = *d->main;
  main.answers.emplace_back(d->call, std::move(d->answer));
  {
    std::lock_guard lock(main.shared->mutex);
    main.shared->next_to_finish = d->call - 1;
  }
  main.shared->changed.notify_all();
  if (main.answers.size() == kCalls)
    g_main_loop_quit(main.loop);
  return G_SOURCE_REMOVE;
}

platform::InvokeReply reply_on_main_thread(MainThread& main, int call) {
  return platform::InvokeReply([&main, call](platform::InvokeAnswer answer) {
    auto delivery = std::make_unique<Delivery>(Delivery{&main, call, std::move(answer)});
    g_main_context_invoke_full(
        main.context, G_PRIORITY_DEFAULT, &deliver, delivery.release(),
        [](gpointer data) { std::unique_ptr<Delivery>(static_cast<Delivery*>(data)); });
  });
}

gboolean heartbeat(gpointer data) {
  auto* shared = static_cast<Shared*>(data);
  {
    std::lock_guard lock(shared->mutex);
    if (shared->arrived == kCalls)
      ++shared->ticks_while_pending;
  }
  shared->changed.notify_all();
  return G_SOURCE_CONTINUE;
}

TEST(CallsInFlight, FiftyCallsAnsweredInFinishOrderWithoutBlockingTheMainThread) {
  Shared shared;
  test::LoopbackServer server([&](test::Connection& c, const test::ReceivedRequest& r) {
    const int call = std::stoi(r.target.substr(1));
    {
      std::unique_lock lock(shared.mutex);
      ++shared.arrived;
      shared.changed.notify_all();
      const bool turn = shared.changed.wait_for(lock, 60s, [&] {
        return shared.arrived == kCalls && shared.ticks_while_pending >= kTicksWhilePending &&
               shared.next_to_finish == call;
      });
      if (!turn)
        return c.reply(503, "never got its turn");
    }
    c.reply(200, "call " + std::to_string(call));
  });
  platform::Runtime runtime;
  const QfFetchSettings settings{server.url("/"), {}};

  MainThread main;
  main.shared = &shared;
  main.context = g_main_context_new();
  g_main_context_push_thread_default(main.context);
  main.loop = g_main_loop_new(main.context, FALSE);
  GSource* ticker = g_timeout_source_new(5);
  g_source_set_callback(ticker, &heartbeat, &shared, nullptr);
  g_source_attach(ticker, main.context);

  for (int i = 0; i < kCalls; ++i) {
    // GCC 12 at -O3 reports a false -Wrestrict for a one-character literal joined to a string
    // (its bug 105329): the copy it names is impossible.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    start_qf_fetch(platform::Invocation{"qf_fetch",
                                        nlohmann::json{{"url", server.url("/" + std::to_string(i))},
                                                       {"method", "GET"}},
                                        reply_on_main_thread(main, i),
                                        {}},
                   runtime, settings);
#pragma GCC diagnostic pop
  }
  g_main_loop_run(main.loop);

  g_source_destroy(ticker);
  g_source_unref(ticker);
  g_main_loop_unref(main.loop);
  g_main_context_pop_thread_default(main.context);
  g_main_context_unref(main.context);

  EXPECT_EQ(shared.arrived, kCalls);  // all fifty exchanges were open at the same time
  EXPECT_GE(shared.ticks_while_pending, kTicksWhilePending);
  ASSERT_EQ(main.answers.size(), static_cast<std::size_t>(kCalls));
  for (int k = 0; k < kCalls; ++k) {
    const auto& [call, answer] = main.answers[static_cast<std::size_t>(k)];
    EXPECT_EQ(call, kCalls - 1 - k) << "answer " << k;
    ASSERT_TRUE(answer) << answer.error();
    // Each answer belongs to its own call.
    EXPECT_NE(answer->find(base64_encode("call " + std::to_string(call))), std::string::npos);
  }
}

}  // namespace
}  // namespace pelmora
