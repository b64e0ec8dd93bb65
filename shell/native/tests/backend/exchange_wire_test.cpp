// The exchange byte for byte: the request as it goes over the wire, and how the reply's framing
// and coding are read, against a server that writes the exact bytes of each case.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "app/backend/backend_request.hpp"
#include "app/backend/base64.hpp"
#include "gzip_text.hpp"
#include "loopback_server.hpp"
#include "test_ca.hpp"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using namespace std::string_view_literals;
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

// The request line is ASCII whatever the address holds, encoded as browsers encode it; the
// fragment never goes out. A redirect's Location is resolved the same way.
TEST(ExchangeWire, AddressesAsBrowsersSendThem) {
  struct Case {
    const char* name;
    std::string path;      // after "http://127.0.0.1:{port}" in the page's address
    std::string location;  // when not empty: the first reply redirects here ({port} replaced)
    std::string target;    // the request line's target of the last request
    std::string host;      // its Host ({port} replaced)
  };
  const std::vector<Case> cases = {
      {"query beyond ASCII", "/p?q=\xc3\xa4", "", "/p?q=%C3%A4", "127.0.0.1:{port}"},
      {"path characters browsers encode", "/\"<>`{}|^ x", "", "/%22%3C%3E%60%7B%7D|%5E%20x",
       "127.0.0.1:{port}"},
      {"fragment with a blank", "/a?b#frag ment", "", "/a?b", "127.0.0.1:{port}"},
      {"dot segments and backslashes", "\\a\\.\\b\\..\\c", "", "/a/c", "127.0.0.1:{port}"},
      {"Location with backslashes", "/dir/first", "\\\\host.example:{port}\\next", "/next",
       "host.example:{port}"},
      {"Location with a fragment", "/dir/first", "/n?q=\xc3\xa4#x y", "/n?q=%C3%A4",
       "127.0.0.1:{port}"},
      {"relative Location", "/dir/first", "next \xc3\xa4", "/dir/next%20%C3%A4",
       "127.0.0.1:{port}"},
  };
  const auto with_port = [](std::string text, std::uint16_t port) {
    if (const auto at = text.find("{port}"); at != std::string::npos)
      text.replace(at, 6, std::to_string(port));
    return text;
  };
  for (const auto& c : cases) {
    std::uint16_t port = 0;
    LoopbackServer server([&](Connection& conn, const ReceivedRequest& request) {
      if (!c.location.empty() && request.target == "/dir/first")
        conn.reply(302, "", {{"Location", with_port(c.location, port)}});
      else
        conn.reply(200, "ok");
    });
    port = server.port();
    ExchangeOptions options;
    options.connect_to = {"host.example:" + std::to_string(port) +
                          ":127.0.0.1:" + std::to_string(port)};
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + c.path;
    auto result = perform_backend_request("GET", url, std::nullopt, std::nullopt, options);
    if (!result) {
      ADD_FAILURE() << c.name << ": " << result.error();
      continue;
    }
    const ReceivedRequest last = server.requests().back();
    EXPECT_EQ(last.target, c.target) << c.name;
    EXPECT_EQ(last.value("host"), with_port(c.host, port)) << c.name;
    EXPECT_EQ(server.requests().size(), c.location.empty() ? 1u : 2u) << c.name;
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

// How the server ends a connection once it has written a case's bytes.
enum class End {
  kept_open,  // open until the client closes it (the server gives up after 10 s)
  closed,     // closed properly: over TLS, with the closing alert
  cut,        // the TCP connection ends at once: over TLS, without the closing alert
};

struct ReplyCase {
  const char* name;
  std::string raw;  // the reply to the first request; "/next" is always answered "next"
  // The decoded body, or the error: one with a kind ("Bad ...", "Network Error: ...") comes after
  // the address, a body's read error stands alone.
  std::expected<std::string, std::string> body;
  End end = End::kept_open;
  std::uint16_t status = 200;
  const char* method = "GET";
  bool tls = false;
  std::size_t cap = MAX_RESPONSE_BYTES;
};

// Runs each case against a server of its own, and checks that every connection the server kept
// open was closed by the client, not ended by the server's patience.
void run_reply_cases(const std::vector<ReplyCase>& cases) {
  for (const auto& c : cases) {
    std::atomic<int> left_open{0};
    std::expected<FetchResponse, std::string> result;
    std::string url;
    {
      LoopbackServer server(
          [&](Connection& conn, const ReceivedRequest& request) {
            if (request.target == "/next") {
              conn.reply(200, "next");
              return;
            }
            conn.send(c.raw);
            if (c.end == End::kept_open && !conn.wait_for_close(10s))
              ++left_open;
            if (c.end == End::cut)
              conn.close_abruptly();
          },
          c.tls ? std::optional(test::test_ca().server) : std::nullopt);
      ExchangeOptions options;
      options.max_body_bytes = c.cap;
      if (c.tls)
        options.ca_store = &test::test_ca_store();
      url = server.url("/");
      result = perform_backend_request(c.method, url, std::nullopt, std::nullopt, options);
    }
    EXPECT_EQ(left_open.load(), 0) << c.name << ": the client waited for the server to close";
    // Every case is reported, not only the first that fails.
    if (c.body) {
      if (!result) {
        ADD_FAILURE() << c.name << ": " << result.error();
        continue;
      }
      EXPECT_EQ(result->status, c.status) << c.name;
      EXPECT_EQ(result->body, base64_encode(*c.body)) << c.name;
    } else {
      if (result) {
        ADD_FAILURE() << c.name << ": status " << result->status;
        continue;
      }
      const bool exchange_error =
          c.body.error().find(": ") != std::string::npos || c.body.error().starts_with("Bad ");
      EXPECT_EQ(result.error(), (exchange_error ? url + ": " : "") + c.body.error()) << c.name;
    }
  }
}

std::string with_length(std::string_view head, std::string_view body) {
  return std::string(head) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         std::string(body);
}

TEST(ExchangeWire, ReplyFramingAndCoding) {
  const std::string ab = test::gzip_member("ab");
  const std::string cd = test::gzip_member("cd");
  std::string broken_cd = cd;
  broken_cd[3] = '\xff';  // reserved flag bits: the member's header is invalid
  const std::string gzip_head = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n";
  run_reply_cases({
      {.name = "two gzip members", .raw = with_length(gzip_head, ab + cd), .body = "abcd"},
      {.name = "two gzip members, chunked",
       .raw =
           gzip_head + "Transfer-Encoding: chunked\r\n\r\n" + chunk(ab) + chunk(cd) + "0\r\n\r\n",
       .body = "abcd"},
      {.name = "bytes after the last member ignored",
       .raw = with_length(gzip_head, ab + std::string("\0\0pad", 5)),
       .body = "ab"},
      {.name = "broken first gzip member",
       .raw = with_length(gzip_head, broken_cd + ab),
       .body = std::unexpected("unknown header flags set")},
      {.name = "broken second gzip member",
       .raw = with_length(gzip_head, ab + broken_cd),
       .body = std::unexpected("unknown header flags set")},
      {.name = "second gzip member cut short",
       .raw = with_length(gzip_head, ab + cd.substr(0, 12)),
       .body = std::unexpected("unexpected end of gzip stream")},
      {.name = "same length twice",
       .raw = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length: 5\r\n\r\nhello",
       .body = "hello"},
      {.name = "conflicting lengths",
       .raw = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 5\r\n\r\nhello",
       .body = std::unexpected("Bad Header: conflicting content-length values in response")},
      {.name = "conflicting lengths in one line",
       .raw = "HTTP/1.1 200 OK\r\nContent-Length: 5, 3\r\n\r\nhello",
       .body = std::unexpected("Bad Header: conflicting content-length values in response")},
      {.name = "length not a number",
       .raw = "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello",
       .body = std::unexpected("Bad Header: invalid content-length value in response")},
      {.name = "chunked wins over a length",
       .raw = "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: "
              "chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
       .body = "abc"},
      {.name = "chunk extensions and trailers",
       .raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
              "3;name=\"v\"\r\nabc\r\n2 ; x\r\nde\r\n0;last\r\nX-Trailer: 1\r\n\r\n",
       .body = "abcde"},
      {.name = "invalid chunk size",
       .raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n",
       .body = std::unexpected("invalid chunk size")},
      {.name = "chunk longer than announced",
       .raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
       .body = std::unexpected("invalid chunk end")},
      {.name = "other transfer coding runs to the close",
       .raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: x-raw\r\nContent-Length: 2\r\n\r\nall of it",
       .body = "all of it",
       .end = End::closed},
      {.name = "bare line feeds",
       .raw = "HTTP/1.1 200 OK\nX-A: 1\nContent-Length: 2\n\nok",
       .body = "ok"},
      {.name = "interim replies skipped",
       .raw = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </x>\r\n\r\n"
              "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nz",
       .body = "z"},
      {.name = "header line too long",
       .raw = "HTTP/1.1 200 OK\r\nX-Long: " + std::string(200 * 1024, 'l') +
              "\r\nContent-Length: 0\r\n\r\n",
       .body = std::unexpected("Bad Header: header line longer than 131072 bytes in response")},
      {.name = "closed within the head",
       .raw = "HTTP/1.1 200 OK\r\nX-A: 1\r\n",
       .body = std::unexpected("Network Error: connection closed before the reply's head ended"),
       .end = End::closed},
  });
}

// A NUL or a lone CR in a header value is refused with the whole reply, as a line without a
// colon is: neither may reach the page or serve as a Location. A Location whose host hides a NUL
// behind a percent sign is no address either.
TEST(ExchangeWire, HeaderValuesAndLocationsWithNulOrCr) {
  const std::string invalid_line = "Bad Header: invalid header line in response";
  const auto reply = [](std::string_view status, std::string_view line) {
    return "HTTP/1.1 " + std::string(status) + "\r\n" + std::string(line) +
           "\r\nContent-Length: 2\r\n\r\nok";
  };
  run_reply_cases({
      {.name = "NUL in a value",
       .raw = reply("200 OK", "X-A: a\0b"sv),
       .body = std::unexpected(invalid_line)},
      {.name = "NUL at a value's end",
       .raw = reply("200 OK", "X-A: ab\0"sv),
       .body = std::unexpected(invalid_line)},
      {.name = "lone CR in a value",
       .raw = reply("200 OK", "X-A: a\rb"),
       .body = std::unexpected(invalid_line)},
      {.name = "CR before the line's end",
       .raw = reply("200 OK", "X-A: ab\r"),
       .body = std::unexpected(invalid_line)},
      {.name = "NUL in an interim reply",
       .raw = "HTTP/1.1 103 Early Hints\r\nLink: </x>\0\r\n\r\n"s + reply("200 OK", "X-A: b"),
       .body = std::unexpected(invalid_line)},
      {.name = "NUL in a Location's host",
       .raw = reply("302 Found", "Location: http://[::1\0.evil.example]:8080/x"sv),
       .body = std::unexpected(invalid_line)},
      {.name = "encoded NUL in a Location's host",
       .raw = reply("302 Found", "Location: https://\xc3\xa4%00.evil.example/next"),
       .body = std::unexpected("Bad URL: Bad redirection: https://\xc3\xa4%00.evil.example/next")},
  });
}

TEST(ExchangeWire, StatusLines) {
  const std::string malformed = "Bad Status: malformed status line in response";
  run_reply_cases({
      {.name = "2x0",
       .raw = "HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n",
       .body = std::unexpected(malformed)},
      {.name = "two digits",
       .raw = "HTTP/1.1 20 OK\r\nContent-Length: 0\r\n\r\n",
       .body = std::unexpected(malformed)},
      {.name = "four digits",
       .raw = "HTTP/1.1 2000 OK\r\nContent-Length: 0\r\n\r\n",
       .body = std::unexpected(malformed)},
      {.name = "below 100",
       .raw = "HTTP/1.1 099 X\r\nContent-Length: 0\r\n\r\n",
       .body = std::unexpected(malformed)},
      {.name = "not HTTP/1",
       .raw = "HTTP/2 200\r\nContent-Length: 0\r\n\r\n",
       .body = std::unexpected(malformed)},
      // Three digits make a status, whether or not the caller can represent it.
      {.name = "600",
       .raw = "HTTP/1.1 600 Odd\r\nContent-Length: 2\r\n\r\nhi",
       .body = "hi",
       .status = 600},
      {.name = "999 without a reason",
       .raw = "HTTP/1.1 999\r\nContent-Length: 0\r\n\r\n",
       .body = "",
       .status = 999},
  });
}

// Over TLS a body that runs to the close ends only with the server's closing alert; a body whose
// framing says where it ends is whole however the connection ends after it.
TEST(ExchangeWire, EndsOfTheConnection) {
  const std::string to_the_close = "HTTP/1.0 200 OK\r\nX-A: 1\r\n\r\nto the end";
  const std::string cut = "unexpected eof while reading";
  run_reply_cases({
      {.name = "TLS, to the close, with the alert",
       .raw = to_the_close,
       .body = "to the end",
       .end = End::closed,
       .tls = true},
      {.name = "TLS, to the close, cut",
       .raw = to_the_close,
       .body = std::unexpected(cut),
       .end = End::cut,
       .tls = true},
      {.name = "TLS, gzip to the close, cut",
       .raw = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + test::gzip_member("whole"),
       .body = std::unexpected(cut),
       .end = End::cut,
       .tls = true},
      {.name = "TLS, with a length, cut after it",
       .raw = with_length("HTTP/1.1 200 OK\r\n", "whole"),
       .body = "whole",
       .end = End::cut,
       .tls = true},
      {.name = "TLS, chunked, cut after the last chunk",
       .raw =
           "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk("whole") + "0\r\n\r\n",
       .body = "whole",
       .end = End::cut,
       .tls = true},
      {.name = "TLS, with a length, cut within it",
       .raw = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nwho",
       .body = std::unexpected("response body closed before all bytes were read"),
       .end = End::cut,
       .tls = true},
      {.name = "TCP, to the close", .raw = to_the_close, .body = "to the end", .end = End::cut},
  });
}

// A redirect that is followed ends with its header section: its body is neither waited for nor
// judged. A redirect that is the final reply keeps its body.
TEST(ExchangeWire, RedirectBodies) {
  run_reply_cases({
      {.name = "302 with a body that is no gzip",
       .raw = "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Encoding: gzip\r\n"
              "Content-Length: 4\r\n\r\nabcd",
       .body = "next"},
      {.name = "302 cut short",
       .raw = "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 100\r\n\r\nabcde",
       .body = "next",
       .end = End::closed},
      {.name = "307 to the close, kept open",
       .raw = "HTTP/1.1 307 Temporary Redirect\r\nLocation: /next\r\n\r\nbody",
       .body = "next"},
      {.name = "301 with a bad chunk size",
       .raw = "HTTP/1.1 301 Moved\r\nLocation: /next\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       .body = "next"},
      {.name = "303 announcing the cap",
       .raw = "HTTP/1.1 303 See Other\r\nLocation: /next\r\nContent-Length: 67108864\r\n\r\n",
       .body = "next"},
      {.name = "307 to a POST is final",
       .raw = "HTTP/1.1 307 X\r\nLocation: /next\r\nContent-Length: 4\r\n\r\nkept",
       .body = "kept",
       .status = 307,
       .method = "POST"},
      {.name = "300 is final",
       .raw = "HTTP/1.1 300 X\r\nLocation: /next\r\nContent-Length: 4\r\n\r\nkept",
       .body = "kept",
       .status = 300},
      {.name = "399 is final",
       .raw = "HTTP/1.1 399 X\r\nLocation: /next\r\nContent-Length: 4\r\n\r\nkept",
       .body = "kept",
       .status = 399},
  });
}

// Once the cap's bytes are held, nothing more is read, whatever would have come after them.
TEST(ExchangeWire, BodyReachingTheCapExactly) {
  const std::string member = test::gzip_member("abcd");
  const std::string without_trailer = member.substr(0, member.size() - 8);
  std::string bad_check = member;
  bad_check[member.size() - 8] ^= 0x55;  // the trailer's CRC
  const std::string chunked_head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string gzip_head = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n";
  run_reply_cases({
      {.name = "chunked, the last chunk never comes",
       .raw = chunked_head + chunk("abcd"),
       .body = "abcd",
       .cap = 4},
      {.name = "chunked, closed before the last chunk",
       .raw = chunked_head + chunk("ab") + chunk("cd"),
       .body = "abcd",
       .end = End::closed,
       .cap = 4},
      {.name = "gzip, the trailer never comes",
       .raw = gzip_head + "Content-Length: " + std::to_string(member.size()) + "\r\n\r\n" +
              without_trailer,
       .body = "abcd",
       .cap = 4},
      {.name = "gzip, closed before the trailer",
       .raw = gzip_head + "\r\n" + without_trailer,
       .body = "abcd",
       .end = End::closed,
       .cap = 4},
      {.name = "gzip, the cap reached in the read that brings a broken trailer",
       .raw =
           gzip_head + "Content-Length: " + std::to_string(member.size()) + "\r\n\r\n" + bad_check,
       .body = "abcd",
       .cap = 4},
      {.name = "gzip, chunked, the last chunk never comes",
       .raw = gzip_head + "Transfer-Encoding: chunked\r\n\r\n" + chunk(member),
       .body = "abcd",
       .cap = 4},
  });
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
