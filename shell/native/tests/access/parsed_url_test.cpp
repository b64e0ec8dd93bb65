/*
 * Checks that parse_url splits an absolute address into a lower-cased scheme and an optional host,
 * and keeps the original text unchanged. A parameterised table gives one test per address, and
 * PrintTo names each instance by that address. A separate list covers text that must be rejected.
 */
#include <gtest/gtest.h>

#include "platform/parsed_url.hpp"

namespace pelmora::platform {
namespace {

struct SplitCase {
  const char* text;
  const char* scheme;
  std::optional<std::string> host;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.text;
}

class ParseUrlSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(ParseUrlSplit, SchemeAndHost) {
  const SplitCase& c = GetParam();
  const auto url = parse_url(c.text);
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->scheme, c.scheme);
  EXPECT_EQ(url->host, c.host);
  EXPECT_EQ(url->text, c.text);
}

const SplitCase kSplits[] = {
    {"https://example.com/a?b#c", "https", "example.com"},
    {"https://example.com", "https", "example.com"},
    {"http://example.com?q", "http", "example.com"},
    {"http://example.com#f", "http", "example.com"},
    {"http://localhost:8080/", "http", "localhost"},
    {"http://user:pa:ss@host.example:1/", "http", "host.example"},
    {"http://a@b@host.example/", "http", "host.example"},
    {"http://[::1]:8080/", "http", "[::1]"},
    {"http://[2001:db8::1]/", "http", "[2001:db8::1]"},
    {"HTTP://EXAMPLE.COM/Path", "http", "example.com"},
    {"pelmora://localhost/index.html", "pelmora", "localhost"},
    {"custom://CaseKept/x", "custom", "CaseKept"},
    {"file:///tmp/x", "file", std::nullopt},
    {"file://server/share", "file", "server"},
    {"mailto:a@example.com", "mailto", std::nullopt},
    {"about:blank", "about", std::nullopt},
    {"data:text/plain,x://y", "data", std::nullopt},
    {"blob:https://example.com/id", "blob", std::nullopt},
    {"web+app.x-y://h/", "web+app.x-y", "h"},
};

INSTANTIATE_TEST_SUITE_P(Addresses, ParseUrlSplit, testing::ValuesIn(kSplits));

// A scheme must start with a letter and contain no space. A bracketed host must close, with
// nothing but a port or path after the ']'.
TEST(ParseUrl, RejectsWhatIsNoAbsoluteAddress) {
  for (const char* text : {"", ":", ":x", "no scheme", "/relative/path", "1http://x/", "ht tp://x/",
                           "http://[::1/", "http://[::1]x/"}) {
    EXPECT_FALSE(parse_url(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace pelmora::platform
