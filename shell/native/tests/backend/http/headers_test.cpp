// Header lines of the request and of the reply, as the client writes and reads them.
#include <gtest/gtest.h>

#include "app/backend/http/header_lines.hpp"
#include "app/backend/http/reply_headers.hpp"

namespace pelmora {
namespace {

TEST(HeaderLines, ValidNamesAndValues) {
  for (const char* name : {"a", "X-Custom", "!#$%&'*+-.^_`|~09"})
    EXPECT_TRUE(is_header_name(name));
  for (const char* name : {"", "a b", "a:b", "ä", "a\tb", "(x)", "a\"b"}) {
    EXPECT_FALSE(is_header_name(name)) << name;
  }
  for (const char* value : {"", " ", "\t", "a b", "~!"})
    EXPECT_TRUE(is_header_value(value));
  for (const char* value : {"ä", "a\nb", "a\rb", "\x7f", "\x1f"}) {
    EXPECT_FALSE(is_header_value(value)) << value;
  }
  EXPECT_FALSE(is_header_value(std::string("a\0b", 3)));
}

TEST(HeaderLines, HostAndFramingLinesAreDroppedInAnyCase) {
  const HeaderMap headers = {{"HOST", "evil"},
                             {"Content-length", "99"},
                             {"transfer-ENCODING", "chunked"},
                             {"X-Keep", "Me"}};
  auto lines = forwarded_header_lines(&headers);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (HeaderLines{{"X-Keep", "Me"}}));
  EXPECT_TRUE(forwarded_header_lines(nullptr)->empty());
}

TEST(HeaderLines, InvalidLineFailsWithTheLine) {
  const std::vector<std::pair<HeaderMap, std::string>> cases = {
      {{{"x", "ä"}}, "Bad Header: invalid header 'x: ä'"},
      {{{"x", "a\nb"}}, "Bad Header: invalid header 'x: a\nb'"},
      {{{"a b", "1"}}, "Bad Header: invalid header 'a b: 1'"},
      {{{"", "1"}}, "Bad Header: invalid header ': 1'"},
  };
  for (const auto& [headers, expected] : cases) {
    auto lines = forwarded_header_lines(&headers);
    ASSERT_FALSE(lines);
    EXPECT_EQ(lines.error(), expected);
  }
  // An invalid host line is dropped before it is looked at.
  const HeaderMap host = {{"host", "ä"}};
  EXPECT_TRUE(forwarded_header_lines(&host));
}

TEST(HeaderLines, ClientLinesFillWhatThePageLeftOut) {
  struct Case {
    HeaderLines forwarded;
    std::vector<std::string> expected;
  };
  const std::string ua = "User-Agent: " + std::string(kUserAgent);
  const std::vector<Case> cases = {
      {{}, {ua, "Accept: */*", "accept-encoding: gzip"}},
      {{{"user-AGENT", "me"}, {"ACCEPT", "x/y"}},
       {"user-AGENT: me", "ACCEPT: x/y", "accept-encoding: gzip"}},
      {{{"Range", "bytes=0-1"}}, {"Range: bytes=0-1", ua, "Accept: */*"}},
      {{{"Accept-Encoding", "br"}, {"content-type", "text/plain"}},
       {"Accept-Encoding: br", "content-type: text/plain", ua, "Accept: */*"}},
      {{{"X-Empty", ""}, {"X-Blank", " \t"}},
       {"X-Empty: ", "X-Blank:  \t", ua, "Accept: */*", "accept-encoding: gzip"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(client_header_lines(c.forwarded), c.expected);
}

TEST(HeaderLines, RedirectDropsCredentialsAndLength) {
  HeaderLines lines = {
      {"Cookie", "a"}, {"AUTHORIZATION", "b"}, {"content-length", "1"}, {"X", "y"}};
  drop_lines_for_redirect(lines);
  EXPECT_EQ(lines, (HeaderLines{{"X", "y"}}));
}

TEST(ReplyHeaders, Collection) {
  struct Case {
    const char* name;
    HeaderLines lines;
    bool gzip;
    HeaderMap expected;
  };
  const std::vector<Case> cases = {
      {"names lower-cased, values trimmed", {{"X-Name", "  v 1\t"}}, false, {{"x-name", "v 1"}}},
      {"first of repeated lines",
       {{"Set-Cookie", "a=1"}, {"set-cookie", "b=2"}},
       false,
       {{"set-cookie", "a=1"}}},
      {"non-ASCII value dropped", {{"X-U", "ä"}, {"x-u", "ok"}}, false, {}},
      {"control byte dropped", {{"X-C", "a\x01"}}, false, {}},
      {"tab inside counts", {{"X-T", "a\tb"}}, false, {{"x-t", "a\tb"}}},
      {"empty value counts", {{"X-E", ""}}, false, {{"x-e", ""}}},
      {"gzip lines removed",
       {{"Content-Encoding", "gzip"}, {"Content-Length", "9"}, {"Vary", "x"}},
       true,
       {{"vary", "x"}}},
      {"other encoding kept",
       {{"Content-Encoding", "br"}, {"Content-Length", "9"}},
       false,
       {{"content-encoding", "br"}, {"content-length", "9"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(collect_reply_headers(c.lines, c.gzip), c.expected) << c.name;
  EXPECT_TRUE(is_gzip_encoded({{"content-encoding", " x-gzip "}}));
  EXPECT_FALSE(is_gzip_encoded({{"content-encoding", "deflate"}}));
  EXPECT_FALSE(is_gzip_encoded({{"content-encoding", "gzip, br"}}));
}

}  // namespace
}  // namespace pelmora
