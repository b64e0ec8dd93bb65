// The exchange byte for byte: the request as it goes over the wire, and how the reply's framing
// and coding are read, against a server that writes the exact bytes of each case.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "app/backend/backend_request.hpp"
#include "app/backend/base64.hpp"
#include "gzip_text.hpp"
#include "loopback_server.hpp"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using test::Connection;
using test::LoopbackServer;
using test::ReceivedRequest;

std::string chunk(std::string_view data) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return size + std::string(data) + "\r\n";
}

// Writes `raw` and then keeps the connection open until the client closes it (at most 10 s), so
// that a client waiting for bytes that never come is seen failing, not finishing by the close.
LoopbackServer::Handler raw_reply_kept_open(std::string raw) {
  return [raw = std::move(raw)](Connection& c, const ReceivedRequest&) {
    c.send(raw);
    c.wait_for_close(10s);
  };
}

TEST(ExchangeWire, RequestLinesGoOutExactly) {
  struct Case {
    const char* name;
    std::string method;
    std::optional<std::string> body;
    HeaderMap headers;
    std::vector<std::string> lines;    // each present in the head as "{line}\r\n"
    std::vector<std::string> missing;  // names (lower case) of lines that must not be there
  };
  const std::vector<Case> cases = {
      {"empty value", "GET", std::nullopt, {{"X-Empty", ""}}, {"X-Empty: "}, {}},
      {"value of blanks", "GET", std::nullopt, {{"X-Blank", "  "}}, {"X-Blank:   "}, {}},
      {"value of a tab", "GET", std::nullopt, {{"X-Tab", "\t"}}, {"X-Tab: \t"}, {}},
      {"value with outer blanks", "GET", std::nullopt, {{"X-Pad", " v "}}, {"X-Pad:  v "}, {}},
      {"caller's chunked framing dropped",
       "POST",
       "hello",
       {{"Transfer-Encoding", "chunked"}},
       {"Content-Length: 5"},
       {"transfer-encoding"}},
      {"caller's framing dropped in any case",
       "PUT",
       "",
       {{"TRANSFER-encoding", "gzip, chunked"}},
       {"Content-Length: 0"},
       {"transfer-encoding"}},
      {"no body, no framing", "GET", std::nullopt, {}, {}, {"content-length", "transfer-encoding"}},
      {"unknown token method", "X-CUSTOM~1", std::nullopt, {}, {}, {"content-length"}},
  };
  for (const auto& c : cases) {
    LoopbackServer server(test::fixed_reply(200, "ok"));
    auto result = perform_backend_request(c.method, server.url("/wire?q=1"), c.body, c.headers);
    ASSERT_TRUE(result) << c.name << ": " << result.error();
    const ReceivedRequest sent = server.requests().at(0);
    EXPECT_TRUE(sent.head.starts_with(c.method + " /wire?q=1 HTTP/1.1\r\n")) << c.name;
    for (const auto& line : c.lines) {
      EXPECT_NE(sent.head.find("\r\n" + line + "\r\n"), std::string::npos)
          << c.name << ": " << line << " in\n"
          << sent.head;
    }
    for (const auto& name : c.missing)
      EXPECT_TRUE(sent.values(name).empty()) << c.name << ": " << name;
    EXPECT_EQ(sent.body, c.body.value_or("")) << c.name;
  }
}

TEST(ExchangeWire, MethodThatIsNotATokenIsRefusedBeforeAnyConnection) {
  LoopbackServer server(test::fixed_reply(200, "ok"));
  for (const std::string& method :
       {std::string("GET /x HTTP/1.1\r\nX-Injected: 1\r\nX-Pad:"), std::string("GET\n"),
        std::string("GE T"), std::string(""), std::string("P\xc3\xb6ST"), std::string("GET\0", 4),
        std::string("(GET)")}) {
    auto result = perform_backend_request(method, server.url("/"), std::nullopt, std::nullopt);
    ASSERT_FALSE(result) << method;
    EXPECT_EQ(result.error(), "Bad Method: invalid method '" + method + "'");
  }
  EXPECT_EQ(server.connections(), 0);
}

TEST(ExchangeWire, HeadReplyEndsAtItsHeaderSection) {
  // With or without a request body, the announced length of a HEAD reply is not waited for.
  for (const std::optional<std::string>& body :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("data")}) {
    LoopbackServer server(
        raw_reply_kept_open("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Head: yes\r\n\r\n"));
    auto result = perform_backend_request("HEAD", server.url("/"), body, std::nullopt);
    ASSERT_TRUE(result) << body.value_or("<none>") << ": " << result.error();
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "");
    EXPECT_EQ(result->headers.at("content-length"), "5");
    EXPECT_EQ(result->headers.at("x-head"), "yes");
    const ReceivedRequest sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "HEAD");
    EXPECT_EQ(sent.body, body.value_or(""));
    EXPECT_EQ(sent.value("content-length"),
              body ? std::optional(std::to_string(body->size())) : std::nullopt);
  }
}

TEST(ExchangeWire, ReplyFramingAndCoding) {
  const std::string ab = test::gzip_member("ab");
  const std::string cd = test::gzip_member("cd");
  std::string broken_cd = cd;
  broken_cd[3] = '\xff';  // reserved flag bits: the member's header is invalid
  struct Case {
    const char* name;
    std::string raw;
    std::expected<std::string, std::string> body;  // decoded body, or the error after the address
    bool server_closes = false;  // else the server keeps the connection open after the reply
  };
  const auto with_length = [](std::string_view head, std::string_view body) {
    return std::string(head) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body);
  };
  const std::string gzip_head = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n";
  const std::string malformed_status = "Bad Status: malformed status line in response";
  const std::vector<Case> cases = {
      {"two gzip members", with_length(gzip_head, ab + cd), "abcd"},
      {"two gzip members, chunked",
       gzip_head + "Transfer-Encoding: chunked\r\n\r\n" + chunk(ab) + chunk(cd) + "0\r\n\r\n",
       "abcd"},
      {"bytes after the last member ignored", with_length(gzip_head, ab + "\0\0pad"), "ab"},
      {"broken first gzip member", with_length(gzip_head, broken_cd + ab),
       std::unexpected("unknown header flags set")},
      {"broken second gzip member", with_length(gzip_head, ab + broken_cd),
       std::unexpected("unknown header flags set")},
      {"second gzip member cut short", with_length(gzip_head, ab + cd.substr(0, 12)),
       std::unexpected("unexpected end of gzip stream")},
      {"same length twice",
       "HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length: 5\r\n\r\nhello", "hello"},
      {"conflicting lengths",
       "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 5\r\n\r\nhello",
       std::unexpected("Bad Header: conflicting content-length values in response")},
      {"conflicting lengths in one line", "HTTP/1.1 200 OK\r\nContent-Length: 5, 3\r\n\r\nhello",
       std::unexpected("Bad Header: conflicting content-length values in response")},
      {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello",
       std::unexpected("Bad Header: invalid content-length value in response")},
      {"chunked wins over a length",
       "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: "
       "chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
       "abc"},
      {"chunk extensions and trailers",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
       "3;name=\"v\"\r\nabc\r\n2 ; x\r\nde\r\n0;last\r\nX-Trailer: 1\r\n\r\n",
       "abcde"},
      {"invalid chunk size",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n",
       std::unexpected("invalid chunk size")},
      {"chunk longer than announced",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
       std::unexpected("invalid chunk end")},
      {"other transfer coding runs to the close",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: x-raw\r\nContent-Length: 2\r\n\r\nall of it",
       "all of it", true},
      {"bare line feeds", "HTTP/1.1 200 OK\nX-A: 1\nContent-Length: 2\n\nok", "ok"},
      {"interim replies skipped",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </x>\r\n\r\n"
       "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nz",
       "z"},
      {"header line too long",
       "HTTP/1.1 200 OK\r\nX-Long: " + std::string(200 * 1024, 'l') +
           "\r\nContent-Length: 0\r\n\r\n",
       std::unexpected("Bad Header: header line longer than 131072 bytes in response")},
      {"closed within the head", "HTTP/1.1 200 OK\r\nX-A: 1\r\n",
       std::unexpected("Network Error: connection closed before the reply's head ended"), true},
      {"malformed status code 2x0", "HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n",
       std::unexpected(malformed_status)},
      {"two-digit status code", "HTTP/1.1 20 OK\r\nContent-Length: 0\r\n\r\n",
       std::unexpected(malformed_status)},
      {"four-digit status code", "HTTP/1.1 2000 OK\r\nContent-Length: 0\r\n\r\n",
       std::unexpected(malformed_status)},
      {"status code below 100", "HTTP/1.1 099 X\r\nContent-Length: 0\r\n\r\n",
       std::unexpected(malformed_status)},
      {"status code above 599", "HTTP/1.1 600 X\r\nContent-Length: 0\r\n\r\n",
       std::unexpected(malformed_status)},
      {"not HTTP/1", "HTTP/2 200\r\nContent-Length: 0\r\n\r\n", std::unexpected(malformed_status)},
  };
  for (const auto& c : cases) {
    LoopbackServer server(
        c.server_closes
            ? LoopbackServer::Handler(
                  [raw = c.raw](Connection& conn, const ReceivedRequest&) { conn.send(raw); })
            : raw_reply_kept_open(c.raw));
    auto result = perform_backend_request("GET", server.url("/"), std::nullopt, std::nullopt);
    if (c.body) {
      ASSERT_TRUE(result) << c.name << ": " << result.error();
      EXPECT_EQ(result->body, base64_encode(*c.body)) << c.name;
    } else {
      ASSERT_FALSE(result) << c.name;
      const bool exchange_error =
          c.body.error().find(": ") != std::string::npos || c.body.error().starts_with("Bad ");
      EXPECT_EQ(result.error(), (exchange_error ? server.url("/") + ": " : "") + c.body.error())
          << c.name;
    }
  }
}

TEST(ExchangeWire, ReplyArrivingByteByByte) {
  const std::string raw =
      "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nX-Split: a b\r\n"
      "Transfer-Encoding: chunked\r\n\r\n4;e=1\r\nchun\r\n3\r\nked\r\n0\r\n\r\n";
  LoopbackServer server([&](Connection& c, const ReceivedRequest&) {
    for (const char byte : raw) {
      c.send(std::string_view(&byte, 1));
      std::this_thread::sleep_for(1ms);
    }
    c.wait_for_close(10s);
  });
  auto result = perform_backend_request("GET", server.url("/"), std::nullopt, std::nullopt);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->status, 201);
  EXPECT_EQ(result->headers.at("x-split"), "a b");
  EXPECT_EQ(result->body, base64_encode("chunked"));
}

}  // namespace
}  // namespace pelmora
