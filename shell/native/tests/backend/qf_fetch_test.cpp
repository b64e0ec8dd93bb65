// The command: dispatch by exact name, the allow rule on the raw address, and the answer of
// each call (FetchResponse JSON text or the plain error text).
#include <gtest/gtest.h>

#include <future>

#include "app/backend/backend_allow.hpp"
#include "app/backend/base64.hpp"
#include "app/backend/command_dispatch.hpp"
#include "app/backend/qf_fetch.hpp"
#include "loopback_server.hpp"
#include "test_ca.hpp"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::Invocation;
using platform::InvokeAnswer;
using platform::InvokeReply;

// Pairs an invocation with the future its reply fulfils, so a test can hand the invocation off and
// still read the answer afterwards.
struct PendingCall {
  Invocation invocation;
  std::future<InvokeAnswer> answer;
};

PendingCall make_call(std::string command, platform::InvokePayload payload) {
  // The promise lives in a shared_ptr because the reply callable is stored inside the invocation
  // and travels with it; the future is taken before the invocation is handed off.
  auto promise = std::make_shared<std::promise<InvokeAnswer>>();
  PendingCall call{
      Invocation{std::move(command),
                 std::move(payload),
                 InvokeReply([promise](InvokeAnswer a) { promise->set_value(std::move(a)); }),
                 {"main", "pelmora://localhost", true}},
      promise->get_future()};
  return call;
}

// Gives up after 30 seconds with the error "<no answer>", so a call that is never answered fails
// the comparison instead of hanging the test; get() is only reached once the answer is ready.
InvokeAnswer wait(std::future<InvokeAnswer>& answer) {
  if (answer.wait_for(30s) != std::future_status::ready)
    return std::unexpected("<no answer>");
  return answer.get();
}

TEST(DispatchCommand, OnlyTheExactNameIsTaken) {
  // Near misses of the name: other letter case, a leading or trailing space, one character more or
  // fewer, empty, and a text with a bar in it.
  for (const char* name : {"QF_FETCH", "qf_fetch ", "qf_fetchx", "qf_fetc", "Qf_fetch", "",
                           "opener|open_url", " qf_fetch"}) {
    PendingCall call = make_call(name, json{{"url", "x"}});
    EXPECT_FALSE(dispatch_command(call.invocation)) << name;
    // Declined: left as it was, so that the bridge can answer "Command {name} not found".
    EXPECT_EQ(call.invocation.command, name);
    EXPECT_FALSE(call.invocation.reply.answered());
    EXPECT_EQ(std::get<json>(call.invocation.payload), json({{"url", "x"}}));
  }
}

TEST(DispatchCommand, QfFetchAnswersThroughTheProgramRunTime) {
  struct Case {
    json args;
    std::string error;
  };
  // The bare origin without a path is refused by the allow rule with its text "nicht erlaubt". The
  // second url is not allowed either, yet the error names the missing method, so the arguments are
  // checked before the allow rule.
  const std::vector<Case> cases = {
      {{{"url", std::string(BACKEND_ORIGIN)}, {"method", "GET"}}, "nicht erlaubt"},
      {{{"url", "https://elsewhere.example/"}},
       "invalid args `method` for command `qf_fetch`: "
       "command qf_fetch missing required key method"},
  };
  for (const auto& c : cases) {
    PendingCall call = make_call("qf_fetch", c.args);
    ASSERT_TRUE(dispatch_command(call.invocation));
    EXPECT_EQ(wait(call.answer), InvokeAnswer(std::unexpected(c.error)));
  }
}

TEST(AllowRule, RawPrefixOfTheBackendOrigin) {
  const std::string origin(BACKEND_ORIGIN);
  // Drops the first eight characters, the scheme part of an https origin, leaving the host.
  const std::string host = origin.substr(8);
  const std::string prefix = backend_allow_prefix();
  // The prefix is one character longer than the origin, so the bare origin cannot match it while
  // origin plus a slash does.
  EXPECT_EQ(prefix.size(), origin.size() + 1);
  struct Case {
    std::string url;
    bool allowed;
  };
  std::string upper = origin;
  for (char& ch : upper)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The match is on the raw text with no parsing or normalising. Anything after the prefix passes,
  // even an encoded path climb. Any change before or inside the prefix is refused: letter case, an
  // explicit port, user info, the http scheme, a longer host, a leading space, or the host's first
  // character replaced by 'A'.
  const std::vector<Case> cases = {
      {origin, false},
      {origin + "/", true},
      {origin + "/api/x?y=1#z", true},
      {origin + "/..%2F..", true},
      {"https://A" + host.substr(1) + "/", false},
      {upper + "/", false},
      {origin + ":443/", false},
      {"https://user@" + host + "/", false},
      {"http://" + host + "/", false},
      {origin + ".evil.example/", false},
      {" " + origin + "/", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_allowed_backend_url(c.url, prefix), c.allowed) << c.url;
}

// The command with the program's allow prefix, its backend host pointed at a loopback TLS server
// signed by the test CA.
class QfFetchCommand : public ::testing::Test {
 protected:
  // The handler picks the reply by target. /missing gets a 404 with an extra header. /broken
  // declares nine body bytes but sends two. Anything else has its method, target and body echoed
  // back.
  QfFetchCommand()
      : server_(
            [](test::Connection& c, const test::ReceivedRequest& r) {
              if (r.target == "/missing")
                return c.reply(404, "nope", {{"X-Reason", "gone"}});
              if (r.target == "/broken")
                return c.send("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nab");
              c.reply(200, r.method + " " + r.target + " " + r.body);
            },
            test::test_ca().server) {
    settings_.allow_prefix = backend_allow_prefix();
    settings_.exchange.ca_store = &test::test_ca_store();
    const std::string host(BACKEND_ORIGIN.substr(8));
    // Sends connections for the backend host on port 443 to the loopback port, so the request
    // keeps the backend name, which the test certificate lists, while reaching server_.
    settings_.exchange.connect_to = {host + ":443:127.0.0.1:" + std::to_string(server_.port())};
  }

  // Starts the command directly with this fixture's run time and settings, not through dispatch,
  // and waits up to 30 seconds for its answer.
  InvokeAnswer run(const json& args) {
    PendingCall call = make_call("qf_fetch", args);
    start_qf_fetch(std::move(call.invocation), runtime_, settings_);
    return wait(call.answer);
  }

  // Members are destroyed in reverse order, so runtime_ goes down first, then settings_, then
  // server_.
  test::LoopbackServer server_;
  QfFetchSettings settings_;
  platform::Runtime runtime_;
};

TEST_F(QfFetchCommand, AnswerIsTheFetchResponseText) {
  const std::string origin(BACKEND_ORIGIN);
  struct Case {
    json args;
    std::string echoed;  // what the server puts in the body
  };
  // The first echo is 6 bytes, so its content-length is "6". The second case's lower-case method
  // is passed through unchanged.
  const std::vector<Case> cases = {
      {{{"url", origin + "/"}, {"method", "GET"}}, "GET / "},
      {{{"url", origin + "/api/a?b=1"}, {"method", "post"}, {"body", "x"}}, "post /api/a?b=1 x"},
  };
  for (const auto& c : cases) {
    const InvokeAnswer answer = run(c.args);
    ASSERT_TRUE(answer) << answer.error();
    // The header map has no fixed order: compare the parsed value, then the key order.
    const json expected = {
        {"status", 200},
        {"headers", {{"content-length", std::to_string(c.echoed.size())}, {"connection", "close"}}},
        {"body", base64_encode(c.echoed)}};
    // Header names come back lower-cased, and the body is the base64 text of the bytes the server
    // sent.
    EXPECT_EQ(json::parse(*answer), expected);
    // The text itself must start with the status and then the header object, and the body must
    // follow the headers' closing brace.
    EXPECT_TRUE(answer->starts_with(R"({"status":200,"headers":{)")) << *answer;
    EXPECT_NE(answer->find(R"(},"body":")"), std::string::npos);
  }
  // The server saw the method as given, in lower case, not normalised.
  EXPECT_EQ(server_.requests().back().method, "post");
}

// A 404 is still a resolved answer, not an error: the status, the lower-cased header name and the
// base64 of the server's 404 body all come through.
TEST_F(QfFetchCommand, ErrorStatusesResolve) {
  const InvokeAnswer answer =
      run({{"url", std::string(BACKEND_ORIGIN) + "/missing"}, {"method", "GET"}});
  ASSERT_TRUE(answer) << answer.error();
  const json parsed = json::parse(*answer);
  EXPECT_EQ(parsed["status"], 404);
  EXPECT_EQ(parsed["headers"]["x-reason"], "gone");
  EXPECT_EQ(parsed["body"], "bm9wZQ==");
}

// The /broken reply ends seven bytes short of its declared length, and the call rejects with the
// exchange's own text.
TEST_F(QfFetchCommand, ExchangeErrorsRejectWithTheirText) {
  const InvokeAnswer answer =
      run({{"url", std::string(BACKEND_ORIGIN) + "/broken"}, {"method", "GET"}});
  EXPECT_EQ(answer,
            InvokeAnswer(std::unexpected("response body closed before all bytes were read")));
  // A header value with bytes above 0x7F rejects with a text that quotes the header line.
  const InvokeAnswer bad_header = run({{"url", std::string(BACKEND_ORIGIN) + "/"},
                                       {"method", "GET"},
                                       {"headers", {{"x", "\xc3\xa4"}}}});
  EXPECT_EQ(bad_header, InvokeAnswer(std::unexpected("Bad Header: invalid header 'x: \xc3\xa4'")));
}

TEST_F(QfFetchCommand, RefusedCallsLeaveTheNetworkAlone) {
  // These are a bare origin, a call with no method, and headers given as an array instead of an
  // object. Each must be refused before any connection is made, which the count of zero checks.
  const std::vector<json> cases = {
      {{"url", std::string(BACKEND_ORIGIN)}, {"method", "GET"}},
      {{"url", std::string(BACKEND_ORIGIN) + "/"}},
      {{"url", std::string(BACKEND_ORIGIN) + "/"}, {"method", "GET"}, {"headers", json::array()}},
  };
  for (const auto& args : cases)
    EXPECT_FALSE(run(args)) << args.dump();
  EXPECT_EQ(server_.connections(), 0);
}

TEST(QfFetchJoinError, CancelledExchangeRejectsWithTheTaskNumber) {
  // A run time with one pool thread, held busy, is taken down with the call's exchange queued.
  // The busy job outlives its run time on its own thread, so it owns everything it touches, and
  // the test waits for it to finish: nothing of this test may run on into the next one.
  std::optional<platform::Runtime> rt(
      std::in_place, platform::RuntimeOptions{.worker_threads = 1, .max_blocking_threads = 1});
  // busy tells the test that the one blocking thread is taken. release holds that thread until the
  // run time is gone. finished marks that the busy job's continuation ran.
  auto busy = std::make_shared<std::promise<void>>();
  std::future<void> started = busy->get_future();
  auto release = std::make_shared<std::promise<void>>();
  auto finished = std::make_shared<std::promise<void>>();
  std::future<void> done = finished->get_future();
  rt->spawn_blocking(
      [busy, released = release->get_future().share()] {
        busy->set_value();
        released.wait();
        return 0;
      },
      [finished](std::expected<int, platform::JoinError>) { finished->set_value(); });
  // The exchange is queued only once the pool thread is surely occupied; otherwise it could start
  // instead of being cancelled.
  started.wait();
  // The url starts with the settings' text, so the call gets as far as the queue; the job is
  // cancelled before it runs.
  QfFetchSettings settings{"http://127.0.0.1:1/", {}};
  PendingCall call =
      make_call("qf_fetch", json{{"url", "http://127.0.0.1:1/x"}, {"method", "GET"}});
  // Reading the counter uses up a number, so the queued exchange is expected to get the next one,
  // before + 1.
  const auto before = platform::Runtime::next_task_id();
  qf_fetch(std::move(call.invocation), *rt, settings);  // queues the exchange behind the busy job
  // Taking the run time down cancels the queued exchange, and its continuation rejects the call.
  rt.reset();
  // Only now is the busy job let go, so the queued exchange cannot run first.
  release->set_value();
  EXPECT_EQ(wait(call.answer),
            InvokeAnswer(std::unexpected("task " + std::to_string(before + 1) + " was cancelled")));
  // Waiting for the busy job's continuation keeps it from running on into later tests.
  EXPECT_EQ(done.wait_for(30s), std::future_status::ready);
}

}  // namespace
}  // namespace pelmora
