// What the exchange sends: forwarded and own header lines, invalid lines refused before any
// connection, the body and its length, and the redirects it follows itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/backend/backend_request.hpp"
#include "loopback_server.hpp"

namespace pelmora {
namespace {

using test::Connection;
using test::LoopbackServer;
using test::ReceivedRequest;

using Exchange = std::expected<FetchResponse, std::string>;

// Sends method (GET by default) to path on the server. It takes optional forwarded headers and an
// optional body, and uses the default ExchangeOptions.
Exchange get(const LoopbackServer& server, std::optional<HeaderMap> headers,
             std::optional<std::string> body = std::nullopt, std::string method = "GET",
             std::string_view path = "/") {
  return perform_backend_request(std::move(method), server.url(path), std::move(body),
                                 std::move(headers));
}

// Forwarded Host and Content-Length are dropped whatever their case. A page's User-Agent, Accept
// or Accept-Encoding replaces the client's own value. Range suppresses Accept-Encoding. Names keep
// their casing, and empty values are still sent. With no body there is no Content-Type,
// Content-Length or Expect.
TEST(ExchangeRequest, HeaderLinesAsSent) {
  struct Case {
    const char* name;
    HeaderMap forwarded;
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;  // name -> values
  };
  // One server serves every case, so requests pile up. Each case reads the entry at the index it
  // recorded just before its own call.
  LoopbackServer server(test::fixed_reply(200, "ok"));
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const std::string ua(kUserAgent);
  const std::vector<Case> cases = {
      {"own lines",
       {},
       {{"host", {host}},
        {"user-agent", {ua}},
        {"accept", {"*/*"}},
        {"accept-encoding", {"gzip"}},
        {"content-type", {}},
        {"content-length", {}},
        {"expect", {}}}},
      {"host and content-length dropped in any case",
       {{"HoSt", "evil.example"}, {"CONTENT-LENGTH", "999"}},
       {{"host", {host}}, {"content-length", {}}}},
      {"page's user-agent and accept replace the client's",
       {{"User-agent", "page/1"}, {"ACCEPT", "text/x"}},
       {{"user-agent", {"page/1"}}, {"accept", {"text/x"}}}},
      {"page's accept-encoding replaces gzip",
       {{"accept-encoding", "br"}},
       {{"accept-encoding", {"br"}}}},
      {"range suppresses accept-encoding",
       {{"Range", "bytes=0-3"}},
       {{"accept-encoding", {}}, {"range", {"bytes=0-3"}}}},
      {"names keep their case, empty value sent",
       {{"X-MiXed", "v"}, {"X-Empty", ""}},
       {{"X-MiXed", {"v"}}, {"X-Empty", {""}}}},
      {"page's content-type kept",
       {{"content-type", "text/plain; charset=latin1"}},
       {{"content-type", {"text/plain; charset=latin1"}}}},
  };
  for (const auto& c : cases) {
    const auto before = server.requests().size();
    auto result = get(server, c.forwarded);
    ASSERT_TRUE(result) << c.name << ": " << result.error();
    const ReceivedRequest sent = server.requests().at(before);
    for (const auto& [name, values] : c.expected) {
      EXPECT_EQ(sent.values(name), values) << c.name << ": " << name;
    }
  }
  // A name is matched exactly as sent, case included.
  const auto all = server.requests();
  // This scan compares the raw received names with ==, so it passes only if some request carried
  // X-MiXed with exactly that casing.
  EXPECT_TRUE(std::ranges::any_of(all, [](const ReceivedRequest& sent) {
    return std::ranges::any_of(sent.headers, [](auto& h) { return h.first == "X-MiXed"; });
  }));
}

// The values cover a non-ASCII byte, a CR LF that would add a line, a blank in a name and DEL. The
// error quotes "name: value" with no address in front, and zero connections shows the check runs
// before connecting.
TEST(ExchangeRequest, InvalidHeaderLineFailsBeforeAnyConnection) {
  LoopbackServer server(test::fixed_reply(200, "ok"));
  const std::vector<std::pair<HeaderMap, std::string>> cases = {
      {{{"x-umlaut", "ä"}}, "Bad Header: invalid header 'x-umlaut: ä'"},
      {{{"x-break", "a\r\nInjected: 1"}}, "Bad Header: invalid header 'x-break: a\r\nInjected: 1'"},
      {{{"bad name", "v"}}, "Bad Header: invalid header 'bad name: v'"},
      {{{"x-del", "\x7f"}}, "Bad Header: invalid header 'x-del: \x7f'"},
  };
  for (const auto& [headers, expected] : cases) {
    auto result = get(server, headers);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), expected);
  }
  EXPECT_EQ(server.connections(), 0);
}

// An empty body still sends Content-Length: 0, while a missing body sends none, even for POST. The
// lowercase "put" goes out unchanged, and no case adds a Content-Type.
TEST(ExchangeRequest, BodyIsSentAsUtf8BytesWithTheirLength) {
  LoopbackServer server(test::fixed_reply(200, ""));
  struct Case {
    std::optional<std::string> body;
    std::string method;
    std::optional<std::string> length;
  };
  const std::vector<Case> cases = {
      {"Grüße €", "POST", "11"},  // 7 characters, 11 bytes
      {"", "POST", "0"},
      {std::nullopt, "POST", std::nullopt},
      {std::nullopt, "GET", std::nullopt},
      {"x", "put", "1"},
  };
  for (const auto& c : cases) {
    // An empty HeaderMap is passed rather than nullopt, so both paths through the forwarded-header
    // handling are used across these tests.
    ASSERT_TRUE(get(server, HeaderMap{}, c.body, c.method));
    const auto sent = server.requests().back();
    EXPECT_EQ(sent.method, c.method);
    EXPECT_EQ(sent.value("content-length"), c.length);
    EXPECT_EQ(sent.body, c.body.value_or(""));
    EXPECT_EQ(sent.value("content-type"), std::nullopt);
  }
}

TEST(ExchangeRequest, MethodIsSentUnchanged) {
  LoopbackServer server(test::fixed_reply(200, "body"));
  // The method is sent exactly as given: lowercase stays lowercase, and a custom token is allowed.
  for (const char* method : {"post", "DELETE", "OPTIONS", "PATCH", "X-CUSTOM"}) {
    auto result = get(server, std::nullopt, std::nullopt, method);
    ASSERT_TRUE(result) << method << ": " << result.error();
    EXPECT_EQ(server.requests().back().method, method);
  }
}

// A server that answers /r/{n} with a redirect to /r/{n-1} and /r/0 with 200.
LoopbackServer::Handler redirect_chain(int status) {
  return [status](Connection& c, const ReceivedRequest& r) {
    // The final reply echoes the method and body it received, so a test can see what the last
    // request in the chain carried.
    if (r.target == "/r/0" || r.target == "/end") {
      c.reply(200, "end:" + r.method + ":" + r.body);
      return;
    }
    // substr(3) skips "/r/", so "/r/4" gives 4 and a redirect to "/r/3".
    const int n = std::stoi(r.target.substr(3));
    c.reply(status, "redirect body", {{"Location", "/r/" + std::to_string(n - 1)}});
  };
}

// "/r/4" follows four redirects and then gets 200 from "/r/0", which makes five requests. From
// "/r/5", four redirects lead to "/r/1", and the fifth redirect reply, which comes from "/r/1",
// fails with that address in the error.
TEST(ExchangeRequest, RedirectsAreFollowedFourTimesAndTheFifthFails) {
  LoopbackServer server(redirect_chain(302));
  auto four = get(server, std::nullopt, std::nullopt, "GET", "/r/4");
  ASSERT_TRUE(four) << four.error();
  EXPECT_EQ(four->status, 200);
  EXPECT_EQ(server.requests().size(), 5u);

  auto five = get(server, std::nullopt, std::nullopt, "GET", "/r/5");
  ASSERT_FALSE(five);
  EXPECT_EQ(five.error(), server.url("/r/1") + ": Too Many Redirects: reached max redirects (5)");
}

// Four 301 replies are followed, and then "/r/0" answers 304 with no Location. That fifth 3xx
// reply still reaches the limit and fails.
TEST(ExchangeRequest, RedirectLimitCountsEveryThreeHundredReply) {
  // After four followed redirects even a reply without Location fails.
  LoopbackServer server([](Connection& c, const ReceivedRequest& r) {
    if (r.target == "/r/0")
      return c.reply(304, "");
    const int n = std::stoi(r.target.substr(3));
    c.reply(301, "", {{"Location", "/r/" + std::to_string(n - 1)}});
  });
  auto result = get(server, std::nullopt, std::nullopt, "GET", "/r/4");
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().find("Too Many Redirects"), std::string::npos);
}

// 301, 302 and 303 turn a POST or PUT into a GET. 307 and 308 with a body are not followed, so
// their status comes back with the method kept. 307 with GET and 308 or 302 with HEAD are
// followed, and 300 is never followed.
TEST(ExchangeRequest, RedirectMethodsBodiesAndLines) {
  struct Case {
    int status;
    const char* method;
    int final_status;
    std::string final_method;  // of the last request the server saw
  };
  const std::vector<Case> cases = {
      {302, "POST", 200, "GET"},  {301, "PUT", 200, "GET"},     {303, "POST", 200, "GET"},
      {307, "POST", 307, "POST"}, {308, "PATCH", 308, "PATCH"}, {307, "GET", 200, "GET"},
      {308, "HEAD", 200, "HEAD"}, {302, "HEAD", 200, "HEAD"},   {300, "GET", 300, "GET"},
  };
  for (const auto& c : cases) {
    LoopbackServer server(redirect_chain(c.status));
    const std::optional<std::string> body =
        std::string(c.method) == "GET" || std::string(c.method) == "HEAD"
            ? std::nullopt
            : std::optional<std::string>("payload");
    const HeaderMap headers = {{"Cookie", "c=1"}, {"Authorization", "Bearer t"}, {"X-Keep", "k"}};
    auto result = get(server, headers, body, c.method, "/r/1");
    ASSERT_TRUE(result) << c.status << " " << c.method << ": " << result.error();
    EXPECT_EQ(result->status, c.final_status) << c.status << " " << c.method;
    const auto requests = server.requests();
    const auto& last = requests.back();
    EXPECT_EQ(last.method, c.final_method) << c.status << " " << c.method;
    // Two requests mean a redirect was followed. The followed request carries no body, no
    // Content-Length, no Cookie and no Authorization, but it keeps other forwarded headers such as
    // X-Keep.
    if (requests.size() == 2) {
      EXPECT_EQ(last.target, "/r/0");
      EXPECT_EQ(last.body, "");  // a followed redirect sends no body
      EXPECT_EQ(last.value("content-length"), std::nullopt);
      EXPECT_EQ(last.value("cookie"), std::nullopt);
      EXPECT_EQ(last.value("authorization"), std::nullopt);
      EXPECT_EQ(last.value("x-keep"), "k");
      EXPECT_EQ(requests.front().value("cookie"), "c=1");
    }
  }
}

// With no Location to follow, the 302 is the final reply, and its body comes back in Base64 as
// with any other status.
TEST(ExchangeRequest, RedirectWithoutLocationIsTheFinalReply) {
  LoopbackServer server(test::fixed_reply(302, "no location"));
  auto result = get(server, std::nullopt);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 302);
  EXPECT_EQ(result->body, "bm8gbG9jYXRpb24=");
}

// A Location with a scheme other than HTTP(S) fails as a Bad URL that names that location. A
// Location that cannot be parsed fails with the requesting address in front and "Bad redirection".
TEST(ExchangeRequest, RedirectToAnotherSchemeOrBadLocationFails) {
  LoopbackServer file_redirect(test::fixed_reply(302, "", {{"Location", "file:///etc/passwd"}}));
  auto file = get(file_redirect, std::nullopt);
  ASSERT_FALSE(file);
  EXPECT_NE(file.error().find("file:///etc/passwd: Bad URL"), std::string::npos) << file.error();

  LoopbackServer bad(test::fixed_reply(302, "", {{"Location", "http://[::1"}}));
  auto unresolvable = get(bad, std::nullopt);
  ASSERT_FALSE(unresolvable);
  EXPECT_EQ(unresolvable.error(), bad.url("/") + ": Bad URL: Bad redirection: http://[::1");
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST(ExchangeRequest, LargeBodyGoesOutWithoutWaitingForContinue) {
  // libcurl would announce a body of a megabyte or more with "Expect: 100-continue" and wait.
  test::LoopbackServer server(test::fixed_reply(200, ""));
  // The checks confirm there is no Expect line and no Content-Type, and that the server received
  // the full 2 MiB, so the body was sent whole.
  const std::string body(2 * 1024 * 1024, 'x');
  auto result = perform_backend_request("POST", server.url("/"), body, std::nullopt);
  ASSERT_TRUE(result) << result.error();
  const auto sent = server.requests().at(0);
  EXPECT_EQ(sent.value("expect"), std::nullopt);
  EXPECT_EQ(sent.value("content-type"), std::nullopt);
  EXPECT_EQ(sent.body.size(), body.size());
}

}  // namespace
}  // namespace pelmora
