// Addresses as browsers read them: the same text gives the same request line and Host.
#include <gtest/gtest.h>

#include "app/backend/http/url.hpp"

namespace pelmora {
namespace {

using namespace std::string_view_literals;

struct Case {
  std::string_view input;  // may hold a NUL
  const char* base;        // null: the input stands alone
  const char* expected;    // the whole address; null: the text is no address
};

TEST(Url, ReadAndWrittenAsBrowsersDo) {
  const std::vector<Case> cases = {
      // Scheme and host in lower case, the scheme's own port left out.
      {"HTTPS://H.Example:443/x", nullptr, "https://h.example/x"},
      {"http://h.example:80", nullptr, "http://h.example/"},
      {"https://h.example:0080/", nullptr, "https://h.example:80/"},
      {"https://h.example:/x", nullptr, "https://h.example/x"},
      // Blanks around the text go, and so do tabs and line breaks inside it.
      {" \t https://h.exa\tmple/a\nb\r\n ", nullptr, "https://h.example/ab"},
      // Each part carries its own set of characters percent-encoded; | stays in path and query.
      {"https://h.example/\"<>`{}|^ x?\"<>`{}|^ '", nullptr,
       "https://h.example/%22%3C%3E%60%7B%7D|%5E%20x?%22%3C%3E`{}|^%20%27"},
      {"https://h.example/\xc3\xa4?q=\xc3\xa4#\xc3\xa4", nullptr,
       "https://h.example/%C3%A4?q=%C3%A4#%C3%A4"},
      {"https://h.example/a#frag ment", nullptr, "https://h.example/a#frag%20ment"},
      {"https://h.example/%41%zz%?%41%zz", nullptr, "https://h.example/%41%zz%?%41%zz"},
      {"https://h.example/\x01\x7f", nullptr, "https://h.example/%01%7F"},
      // Backslashes count as slashes; any number of slashes may lead to the host.
      {"https:\\\\h.example\\a\\b", nullptr, "https://h.example/a/b"},
      {"https:h.example/x", nullptr, "https://h.example/x"},
      {"https:///\\h.example/x", nullptr, "https://h.example/x"},
      // Dot segments, written plainly or encoded.
      {"https://h.example/a/./b/../c/%2e%2E/d", nullptr, "https://h.example/a/d"},
      {"https://h.example/a/..", nullptr, "https://h.example/"},
      {"https://h.example/a/b/.", nullptr, "https://h.example/a/b/"},
      {"https://h.example/../../x", nullptr, "https://h.example/x"},
      // Credentials are read (and kept in the text), never part of the host.
      {"https://user:pa ss@h.example/", nullptr, "https://user:pa%20ss@h.example/"},
      {"https://a@b@h.example/", nullptr, "https://a%40b@h.example/"},
      {"https://@h.example/", nullptr, "https://h.example/"},
      // Hosts: percent-decoded, international names in ASCII, IP addresses in one form.
      {"https://%68.example/", nullptr, "https://h.example/"},
      {"https://B\xc3\xbc"
       "cher.example/",
       nullptr, "https://xn--bcher-kva.example/"},
      {"https://xn--bcher-kva.example/", nullptr, "https://xn--bcher-kva.example/"},
      {"http://127.1/", nullptr, "http://127.0.0.1/"},
      {"http://0x7f.0.0.1/", nullptr, "http://127.0.0.1/"},
      {"http://0177.0.0.1/", nullptr, "http://127.0.0.1/"},
      {"http://2130706433/", nullptr, "http://127.0.0.1/"},
      {"http://1.2.3.4./", nullptr, "http://1.2.3.4/"},
      {"http://1.2.3.0x/", nullptr, "http://1.2.3.0/"},
      {"http://[0:0:0:0:0:0:0:1]:8080/", nullptr, "http://[::1]:8080/"},
      {"http://[::FFFF:1.2.3.4]/", nullptr, "http://[::ffff:102:304]/"},
      {"http://[1:0:0:2::3:0]/", nullptr, "http://[1::2:0:0:3:0]/"},
      {"http://[1:0:0:0:2:0:0:0]/", nullptr, "http://[1::2:0:0:0]/"},
      // References resolved against a base.
      {"", "https://h.example/a/b?q=1#f", "https://h.example/a/b?q=1"},
      {"/x", "https://h.example/a/b?q=1", "https://h.example/x"},
      {"c", "https://h.example/a/b?q=1", "https://h.example/a/c"},
      {"../c", "https://h.example/a/b?q=1", "https://h.example/c"},
      {"?z", "https://h.example/a/b?q=1", "https://h.example/a/b?z"},
      {"#g", "https://h.example:8443/a/b?q=1", "https://h.example:8443/a/b?q=1#g"},
      {"//o.example/p", "https://h.example/a/b", "https://o.example/p"},
      {"\\\\o.example\\x", "https://h.example/a/b", "https://o.example/x"},
      {"\\x", "https://h.example/a/b", "https://h.example/x"},
      {"https:c", "https://h.example/a/b", "https://h.example/a/c"},
      {"http:c", "https://h.example/a/b", "http://c/"},
      {"http://127.0.0.1:8/p", "https://h.example/a/b", "http://127.0.0.1:8/p"},
      {"/a b?x=%41", "https://u:p@h.example:8443/", "https://u:p@h.example:8443/a%20b?x=%41"},
      // Texts that are no http or https address.
      {"http://", nullptr, nullptr},
      {"https://user@/x", nullptr, nullptr},
      {"https://h.example:65536/", nullptr, nullptr},
      {"https://h.example:8a/", nullptr, nullptr},
      {"https://a b.example/", nullptr, nullptr},
      {"https://a%20b.example/", nullptr, nullptr},
      {"https://a<b.example/", nullptr, nullptr},
      {"https://a%25b.example/", nullptr, nullptr},
      {"http://1.2.3.256/", nullptr, nullptr},
      {"http://1.2.3.4.5/", nullptr, nullptr},
      {"http://256.1.1/", nullptr, nullptr},
      {"http://09.1/", nullptr, nullptr},
      {"http://foo.09/", nullptr, nullptr},
      {"http://[::1/", nullptr, nullptr},
      {"http://[zz]/", nullptr, nullptr},
      {"http://[::1%25eth0]/", nullptr, nullptr},
      // A NUL in a host, raw or encoded, must not end the host where C functions would stop.
      {"https://\xc3\xa4%00.evil.example/next", nullptr, nullptr},
      {"https://a%00.evil.example/next", nullptr, nullptr},
      {"https://a\0.evil.example/"sv, nullptr, nullptr},
      {"http://[::1\0.evil.example]:8080/x"sv, nullptr, nullptr},
      {"//\xc3\xa4%00.evil.example/next", "https://h.example/a", nullptr},
      {"http://xn--a.example/", nullptr, nullptr},
      {"/relative", nullptr, nullptr},
      {"https://[::1", "https://h.example/", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<Url> base;
    if (c.base != nullptr) {
      auto parsed_base = parse_url(c.base);
      ASSERT_TRUE(parsed_base) << c.base << ": " << parsed_base.error().reason;
      base = std::move(*parsed_base);
    }
    const auto url = parse_url(c.input, base ? &*base : nullptr);
    if (c.expected == nullptr) {
      ASSERT_FALSE(url) << c.input << " gave " << url->href();
      EXPECT_FALSE(url.error().unsupported_scheme) << c.input;
      continue;
    }
    ASSERT_TRUE(url) << c.input << ": " << url.error().reason;
    EXPECT_EQ(url->href(), c.expected) << c.input;
  }
}

TEST(Url, RequestLineAndHostNeverCarryFragmentOrCredentials) {
  const auto url = parse_url("https://u:p@H.example:8443/a b/\xc3\xa4?q= 1#frag ment");
  ASSERT_TRUE(url) << url.error().reason;
  EXPECT_EQ(url->target(), "/a%20b/%C3%A4?q=%201");
  EXPECT_EQ(url->authority(), "h.example:8443");
  EXPECT_EQ(url->effective_port(), 8443);
  const auto plain = parse_url("http://h.example");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->target(), "/");
  EXPECT_EQ(plain->authority(), "h.example");
  EXPECT_EQ(plain->effective_port(), 80);
}

TEST(Url, OtherSchemesAreAddressesNoExchangeCanUse) {
  for (const char* input : {"ftp://h.example/", "file:///etc/passwd", "mailto:a@h.example",
                            "localhost:8080", "ws://h.example/"}) {
    const auto url = parse_url(input);
    ASSERT_FALSE(url) << input;
    EXPECT_TRUE(url.error().unsupported_scheme) << input;
  }
  EXPECT_EQ(parse_url("File:x").error().reason, "unsupported scheme \"file\"");
}

}  // namespace
}  // namespace pelmora
