// The guard's decision for addresses as the web engine writes them out, and what the desktop's
// default handler receives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/access/navigation_guard.hpp"
#include "platform/parsed_url.hpp"

namespace pelmora {
namespace {

struct GuardCase {
  const char* address;  // as the engine serialises it
  bool allowed;
  std::optional<std::string> opened;  // what the default handler receives, if anything
};

void PrintTo(const GuardCase& c, std::ostream* os) {
  *os << c.address;
}

class GuardDecision : public testing::TestWithParam<GuardCase> {};

TEST_P(GuardDecision, AllowsOrOpensOutside) {
  const GuardCase& c = GetParam();
  const auto url = platform::parse_url(c.address);
  ASSERT_TRUE(url.has_value());
  std::vector<std::string> opened;
  const bool allowed =
      guard_navigation(*url, [&opened](const std::string& text) { opened.push_back(text); });
  EXPECT_EQ(allowed, c.allowed);
  if (c.opened) {
    EXPECT_EQ(opened, std::vector<std::string>{*c.opened});
  } else {
    EXPECT_TRUE(opened.empty());
  }
}

const GuardCase kCases[] = {
    // The application's own origin.
    {"pelmora://localhost/index.html", true, std::nullopt},
    {"pelmora://localhost/pelmora-publish/index.html?x=1#top", true, std::nullopt},
    // "localhost" with any port, and names below ".localhost".
    {"http://localhost/", true, std::nullopt},
    {"http://localhost:8080/form?q=1", true, std::nullopt},
    {"https://localhost:1/", true, std::nullopt},
    {"https://app.localhost/x", true, std::nullopt},
    {"http://a.b.localhost:3000/", true, std::nullopt},
    // Capitals: scheme and host are compared in lower case.
    {"HTTP://LOCALHOST:8080/Page", true, std::nullopt},
    {"HTTPS://Shop.LocalHost/", true, std::nullopt},
    // Loopback numbers, a trailing dot and look-alikes are outside hosts.
    {"http://127.0.0.1:8080/", false, "http://127.0.0.1:8080/"},
    {"http://[::1]:8080/x", false, "http://[::1]:8080/x"},
    {"http://localhost.:8080/", false, "http://localhost.:8080/"},
    {"https://notlocalhost/", false, "https://notlocalhost/"},
    {"https://xlocalhost/", false, "https://xlocalhost/"},
    {"https://localhost.example.com/", false, "https://localhost.example.com/"},
    // Outside http and https addresses go out whole, as the engine wrote them.
    {"https://example.com/", false, "https://example.com/"},
    {"http://example.com/a%20b?q=%C3%A4&r=1#frag", false,
     "http://example.com/a%20b?q=%C3%A4&r=1#frag"},
    {"https://user:pw@example.com:8443/p", false, "https://user:pw@example.com:8443/p"},
    // Engine-made documents.
    {"about:blank", true, std::nullopt},
    {"about:srcdoc", true, std::nullopt},
    {"data:text/html,<p>hi</p>", true, std::nullopt},
    {"blob:pelmora://localhost/3f2a9c1e-0000-4000-8000-000000000000", true, std::nullopt},
    {"blob:https://example.com/3f2a9c1e-0000-4000-8000-000000000000", true, std::nullopt},
    {"asset://localhost/x.png", true, std::nullopt},
    // No host: left to the web view.
    {"mailto:someone@example.com", true, std::nullopt},
    {"tel:+49301234567", true, std::nullopt},
    {"file:///tmp/page.html", true, std::nullopt},
    // Other schemes with an outside host are left to the web view too.
    {"file://fileserver/share/page.html", true, std::nullopt},
    {"ftp://ftp.example.com/pub/file.txt", true, std::nullopt},
    {"ws://example.com/socket", true, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Addresses, GuardDecision, testing::ValuesIn(kCases));

TEST(GuardDecision, OpensAgainOnEveryNavigation) {
  const auto url = platform::parse_url("https://example.com/");
  ASSERT_TRUE(url.has_value());
  int opened = 0;
  const OpenOperation open = [&opened](const std::string&) { ++opened; };
  EXPECT_FALSE(guard_navigation(*url, open));
  EXPECT_FALSE(guard_navigation(*url, open));
  EXPECT_EQ(opened, 2);
}

}  // namespace
}  // namespace pelmora
