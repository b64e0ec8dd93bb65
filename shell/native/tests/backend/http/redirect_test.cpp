// The redirect rules: which replies are followed, with which method, and where to.
#include <gtest/gtest.h>

#include "app/backend/http/redirect.hpp"

namespace pelmora {
namespace {

TEST(Redirects, MethodRules) {
  struct Case {
    std::uint16_t status;
    const char* method;
    std::optional<std::string> next;
  };
  const std::vector<Case> cases = {
      {301, "POST", "GET"},        {302, "POST", "GET"},          {303, "PUT", "GET"},
      {302, "HEAD", "HEAD"},       {303, "GET", "GET"},           {302, "post", "GET"},
      {307, "GET", "GET"},         {308, "OPTIONS", "OPTIONS"},   {307, "TRACE", "TRACE"},
      {307, "POST", std::nullopt}, {308, "DELETE", std::nullopt}, {300, "GET", std::nullopt},
      {304, "GET", std::nullopt},  {305, "GET", std::nullopt},    {306, "GET", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redirect_method(c.status, c.method), c.next) << c.status << " " << c.method;
  }
  EXPECT_TRUE(is_redirect_status(300));
  EXPECT_TRUE(is_redirect_status(398));
  EXPECT_FALSE(is_redirect_status(399));
  EXPECT_FALSE(is_redirect_status(299));
}

TEST(Redirects, LocationIsResolvedAgainstTheCurrentAddress) {
  const std::string base_text = "https://h.example/a/b?q=1";
  const auto base = parse_url(base_text);
  ASSERT_TRUE(base);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/x", "https://h.example/x"},
      {"c", "https://h.example/a/c"},
      {"?z", "https://h.example/a/b?z"},
      {"//o.example/p", "https://o.example/p"},
      {"\\\\o.example\\x", "https://o.example/x"},
      {"http://127.0.0.1:8/p", "http://127.0.0.1:8/p"},
      {"/a%20b?x=%41", "https://h.example/a%20b?x=%41"},  // escapes kept as they are
      {"/a b?\xc3\xa4", "https://h.example/a%20b?%C3%A4"},
      {"/x#a b", "https://h.example/x#a%20b"},
  };
  for (const auto& [location, expected] : cases) {
    auto resolved = resolve_location(*base, base_text, location);
    ASSERT_TRUE(resolved) << location << ": " << resolved.error();
    EXPECT_EQ(resolved->href(), expected);
  }
  auto bad = resolve_location(*base, base_text, "http://[::1");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), base_text + ": Bad URL: Bad redirection: http://[::1");
  auto other_scheme = resolve_location(*base, base_text, "file:///etc/passwd");
  ASSERT_FALSE(other_scheme);
  EXPECT_EQ(other_scheme.error(), "file:///etc/passwd: Bad URL: unsupported scheme \"file\"");
}

}  // namespace
}  // namespace pelmora
