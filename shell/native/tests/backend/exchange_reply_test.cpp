// What the exchange makes of replies: status, header collection, gzip, the body cap, replies cut
// short or malformed, and transport failures.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "app/backend/backend_request.hpp"
#include "app/backend/base64.hpp"
#include "gzip_text.hpp"
#include "loopback_server.hpp"

namespace pelmora {
namespace {

using test::Connection;
using test::LoopbackServer;
using test::ReceivedRequest;

// A server that writes `raw` as the whole reply and closes.
LoopbackServer::Handler raw_reply(std::string raw) {
  // The lambda takes ownership of the moved string, so the handler stays valid after raw_reply
  // returns. The server writes these bytes exactly as given, which lets each case set the status
  // line, the framing and the header lines itself.
  return [raw = std::move(raw)](Connection& c, const ReceivedRequest&) { c.send(raw); };
}

// Sends a request with no body and no forwarded headers to the server's root path. The method
// defaults to GET and the options to a default ExchangeOptions, and the result is either the
// FetchResponse or the error text.
std::expected<FetchResponse, std::string> call(const LoopbackServer& server,
                                               std::string method = "GET",
                                               const ExchangeOptions& options = {}) {
  return perform_backend_request(std::move(method), server.url("/"), std::nullopt, std::nullopt,
                                 options);
}

// The expected maps show how headers are collected. Names are lower-cased, and a repeated name
// keeps only its first value, so set-cookie is a=1 and not b=2. Values are trimmed, so "  v  "
// becomes "v". A line whose value is not ASCII is left out, and the headers of an interim 100
// reply are dropped.
TEST(ExchangeReply, StatusAndHeaderCollection) {
  struct Case {
    const char* name;
    std::string raw;
    std::uint16_t status;
    HeaderMap headers;
    std::string body;
  };
  // Statuses such as 404 and 500 come back as results, not errors. A chunked body is joined into
  // "abcde", an HTTP/1.0 body is read until the close, and a br body passes through undecoded.
  const std::vector<Case> cases = {
      {"404 is a result",
       "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno",
       404,
       {{"content-length", "2"}},
       "no"},
      {"500 is a result",
       "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n",
       500,
       {{"content-length", "0"}},
       ""},
      {"two set-cookie lines",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nset-cookie: b=2\r\nContent-Length: 0\r\n\r\n",
       200,
       {{"set-cookie", "a=1"}, {"content-length", "0"}},
       ""},
      {"non-ASCII value dropped",
       "HTTP/1.1 200 OK\r\nX-Umlaut: \xc3\xa4\r\nX-Fine:  v  \r\nContent-Length: 0\r\n\r\n",
       200,
       {{"x-fine", "v"}, {"content-length", "0"}},
       ""},
      {"other encoding kept undecoded",
       "HTTP/1.1 200 OK\r\nContent-Encoding: br\r\nContent-Length: 3\r\n\r\nabc",
       200,
       {{"content-encoding", "br"}, {"content-length", "3"}},
       "abc"},
      {"chunked body",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
       200,
       {{"transfer-encoding", "chunked"}},
       "abcde"},
      {"HTTP/1.0 body until close",
       "HTTP/1.0 200 OK\r\nX-A: 1\r\n\r\nto the end",
       200,
       {{"x-a", "1"}},
       "to the end"},
      {"204 without body", "HTTP/1.1 204 No Content\r\n\r\n", 204, {}, ""},
      {"interim 100 reply skipped",
       "HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nz",
       200,
       {{"content-length", "1"}},
       "z"},
  };
  // Each case gets a fresh server, so no earlier request can affect it. The body is compared in
  // Base64 because FetchResponse carries it in that form.
  for (const auto& c : cases) {
    LoopbackServer server(raw_reply(c.raw));
    auto result = call(server);
    ASSERT_TRUE(result) << c.name << ": " << result.error();
    EXPECT_EQ(result->status, c.status) << c.name;
    EXPECT_EQ(result->headers, c.headers) << c.name;
    EXPECT_EQ(result->body, base64_encode(c.body)) << c.name;
  }
}

// The reply announces 500 bytes but sends none. The HEAD exchange still finishes without waiting
// for them, and it reports content-length as the server sent it.
TEST(ExchangeReply, HeadReplyHasNoBody) {
  LoopbackServer server(raw_reply("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n"));
  auto result = call(server, "HEAD");
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->body, "");
  EXPECT_EQ(result->headers.at("content-length"), "500");
  EXPECT_EQ(server.requests().at(0).method, "HEAD");
}

// Both encoding names are decoded. The content-encoding and content-length lines are then removed,
// since they describe the compressed bytes rather than the body that is returned.
TEST(ExchangeReply, GzipIsDecodedAndItsLinesRemoved) {
  const std::string text = "hello gzip " + std::string(5000, 'x');
  for (const char* encoding : {"gzip", "x-gzip"}) {
    const std::string packed = test::gzip_member(text);
    LoopbackServer server(test::fixed_reply(200, packed, {{"Content-Encoding", encoding}}));
    auto result = call(server);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->body, base64_encode(text));
    EXPECT_FALSE(result->headers.contains("content-encoding"));
    EXPECT_FALSE(result->headers.contains("content-length"));
  }
}

// The cap counts bytes after decoding. The 1000 plain bytes and the 100,000 decoded gzip bytes are
// both cut to 100, and a cut body is still a successful result.
TEST(ExchangeReply, BodyCapCountsDecodedBytes) {
  ExchangeOptions small;
  small.max_body_bytes = 100;
  LoopbackServer plain(test::fixed_reply(200, std::string(1000, 'p')));
  LoopbackServer packed(test::fixed_reply(200, test::gzip_member(std::string(100'000, 'g')),
                                          {{"Content-Encoding", "gzip"}}));
  for (const LoopbackServer* server : {&plain, &packed}) {
    auto result = call(*server, "GET", small);
    ASSERT_TRUE(result) << result.error();
    // 100 bytes make 33 full groups of three plus one byte left over, which is 34 Base64 quads of
    // 4 characters each, so 136 characters.
    EXPECT_EQ(result->body.size(), 136u);  // Base64 of 100 bytes
  }
}

// The body is built one byte longer than the cap, and each case sends a prefix of it. At the cap
// the whole body is kept; one byte more is cut back to the cap without an error.
TEST(ExchangeReply, FullSizeBodyArrivesWholeAndOneByteMoreIsCut) {
  const std::string body(MAX_RESPONSE_BYTES + 1, 'b');
  struct Case {
    std::size_t sent;
    std::size_t kept;
  };
  for (const Case c : {Case{MAX_RESPONSE_BYTES, MAX_RESPONSE_BYTES},
                       Case{MAX_RESPONSE_BYTES + 1, MAX_RESPONSE_BYTES}}) {
    // The handler captures body and c by reference. That is valid because the server is destroyed
    // at the end of each loop pass, before they go out of scope.
    LoopbackServer server([&](Connection& conn, const ReceivedRequest&) {
      conn.reply(200, std::string_view(body).substr(0, c.sent));
    });
    auto result = call(server);
    ASSERT_TRUE(result) << result.error();
    // For kept = 67,108,864 the length is (67,108,864 + 2) / 3 * 4 = 22,369,622 * 4 = 89,478,488
    // Base64 characters.
    EXPECT_EQ(result->body.size(), (c.kept + 2) / 3 * 4) << c.sent;
    // 67,108,864 = 3 * 22,369,621 + 1: whole groups of "bbb", then one "b".
    EXPECT_EQ(result->body.find_first_not_of("YmJi"), result->body.size() - 3) << c.sent;
    // The last quad encodes the one byte left over, padded with two '=' characters.
    EXPECT_TRUE(result->body.ends_with("Yg==")) << c.sent;
    // content-length reports the bytes sent on the wire, not the number of bytes kept after the
    // cap.
    EXPECT_EQ(result->headers.at("content-length"), std::to_string(c.sent));
  }
}

// A failed body read is compared as a bare message, with no address in front of it, unlike the
// exchange errors further down.
TEST(ExchangeReply, UnreadableBodiesFailWithTheReadError) {
  // The reply has no Content-Length, so its body runs to the close. Sending half of the member
  // therefore ends the stream inside the compressed data.
  const std::string packed = test::gzip_member(std::string(20'000, 'q') + "tail");
  struct Case {
    const char* name;
    std::string raw;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten..",
       "response body closed before all bytes were read"},
      {"chunked cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc",
       "response body closed before all bytes were read"},
      {"broken gzip",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 8\r\n\r\nnot gzip",
       "invalid gzip header"},
      {"gzip stream cut",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + packed.substr(0, packed.size() / 2),
       "unexpected end of gzip stream"},
  };
  for (const auto& c : cases) {
    LoopbackServer server(raw_reply(c.raw));
    auto result = call(server);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name;
  }
}

TEST(ExchangeReply, HeaderSectionLimitAndMalformedReplies) {
  // lines(n) yields exactly n header fields: n - 1 numbered X- lines plus Content-Length. For
  // example, lines(100) gives X-0 to X-98 and Content-Length, 100 fields in all.
  auto lines = [](int n) {
    std::string raw = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < n - 1; ++i)
      raw += "X-" + std::to_string(i) + ": v\r\n";
    return raw + "Content-Length: 0\r\n\r\n";
  };
  {
    LoopbackServer server(raw_reply(lines(100)));
    auto result = call(server);
    ASSERT_TRUE(result) << result.error();
    // All 100 names are distinct, so the map holds every field, including one exactly at the
    // limit.
    EXPECT_EQ(result->headers.size(), 100u);
  }
  struct Case {
    const char* name;
    std::string raw;
    std::string error_after_url;
  };
  // These errors begin with the requested address and ": ", followed by a kind. For the status and
  // network cases only that prefix is checked, and an empty reply (the server closes without
  // writing anything) counts as a network error.
  const std::vector<Case> cases = {
      {"101 header lines", lines(101), "Bad Header: more than 100 header fields in response"},
      {"header name with a blank", "HTTP/1.1 200 OK\r\nBad Name: v\r\n\r\n",
       "Bad Header: invalid header line in response"},
      {"no status line", "garbage\r\n\r\n", "Bad Status: "},
      {"status not a number", "HTTP/1.1 abc OK\r\n\r\n", "Bad Status: "},
      {"nothing at all", "", "Network Error: "},
  };
  for (const auto& c : cases) {
    LoopbackServer server(raw_reply(c.raw));
    auto result = call(server);
    ASSERT_FALSE(result) << c.name;
    EXPECT_TRUE(result.error().starts_with(server.url("/") + ": " + c.error_after_url))
        << c.name << ": " << result.error();
  }
}

TEST(ExchangeReply, UnknownHostAndRefusedConnection) {
  // A label longer than 63 bytes fails in the resolver itself: no query leaves the machine.
  const std::string unknown = "http://" + std::string(64, 'a') + ".invalid/api";
  // Called without options, so the default ExchangeOptions apply.
  auto dns = perform_backend_request("GET", unknown, std::nullopt, std::nullopt);
  ASSERT_FALSE(dns);
  EXPECT_TRUE(dns.error().starts_with(unknown + ": Dns Failed: ")) << dns.error();

  // A port that was just free and is closed again refuses the connection.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves sin_port at 0, so bind lets the kernel pick a free port and
  // getsockname reads it back. Closing the socket frees the port again, so a connect to it is
  // refused unless something else takes the port in between.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  auto connect = perform_backend_request("GET", refused, std::nullopt, std::nullopt);
  ASSERT_FALSE(connect);
  EXPECT_TRUE(connect.error().starts_with(refused + ": Connection Failed: ")) << connect.error();
  EXPECT_TRUE(connect.error().ends_with("Connection refused (os error 111)")) << connect.error();
}

TEST(ExchangeReply, MalformedAddressFails) {
  auto result = perform_backend_request("GET", "http://", std::nullopt, std::nullopt);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("http://: Bad URL: ")) << result.error();
}

}  // namespace
}  // namespace pelmora
