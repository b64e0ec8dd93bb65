// open_url's address check against the opener's scope in the program's permission set.
#include <gtest/gtest.h>

#include "app/access/permissions.hpp"
#include "platform/link_opener.hpp"

namespace pelmora::platform {
namespace {

// The data is built once, through a function-local static. The reference to its resolved part
// stays valid for the rest of the process.
const ResolvedPermissions& program_set() {
  static const PermissionData built = build_permission_data();
  return built.resolved;
}

TEST(OpenerScope, AdmitsTheFourSchemes) {
  const struct {
    const char* url;
    const char* opened;
  } cases[] = {
      {"https://example.com/", "https://example.com/"},
      {"http://example.com:8080/a?b#c", "http://example.com:8080/a?b#c"},
      {"mailto:someone@example.com?subject=Hallo", "mailto:someone@example.com?subject=Hallo"},
      {"tel:+49301234567", "tel:+49301234567"},
      // Schemes are case-insensitive; the text handed on has its scheme in lower case.
      {"HTTPS://Example.com/X", "https://Example.com/X"},
      {"MailTo:a@b.example", "mailto:a@b.example"},
  };
  for (const auto& c : cases) {
    const auto admitted = LinkOpener::admit_url(program_set(), c.url);
    ASSERT_TRUE(admitted.has_value()) << c.url;
    EXPECT_EQ(*admitted, c.opened);
  }
}

TEST(OpenerScope, RefusesEveryOtherAddress) {
  for (const char* url : {"ftp://example.com/file", "file:///etc/passwd", "javascript:alert(1)",
                          "data:text/html,x", "pelmora://localhost/index.html", "https:example.com",
                          " https://example.com/", "", "sms:+4930"}) {
    const auto admitted = LinkOpener::admit_url(program_set(), url);
    ASSERT_FALSE(admitted.has_value()) << url;
    EXPECT_EQ(admitted.error(), "Not allowed to open url " + std::string(url));
  }
}

// An empty set has no opener scope at all, so it refuses everything. Once a scope exists, a
// matching deny pattern outweighs a matching allow pattern.
TEST(OpenerScope, DenyListAndMissingScopeRefuse) {
  ResolvedPermissions set;
  EXPECT_FALSE(LinkOpener::admit_url(set, "https://example.com/").has_value());
  set.facility_scopes["opener"] =
      ResolvedScope{{nlohmann::json{{"url", "https://*"}}},
                    {nlohmann::json{{"url", "https://blocked.example/*"}}}};
  EXPECT_TRUE(LinkOpener::admit_url(set, "https://example.com/").has_value());
  EXPECT_FALSE(LinkOpener::admit_url(set, "https://blocked.example/x").has_value());
}

}  // namespace
}  // namespace pelmora::platform
