// The build-time resolution of a grant, on small catalogues that show each rule.
#include <gtest/gtest.h>

#include "permissions_read.hpp"
#include "permissions_resolve.hpp"

namespace pelmora::tools {
namespace {

using nlohmann::json;

// Each stage stops at the first error: a catalogue that fails to read, then a grant that fails to
// read, then a failed resolution. Every error comes back as one string.
std::expected<ResolvedPermissions, std::string> resolve(const char* catalogue_text,
                                                        const char* grant_text) {
  auto catalogue = read_catalogue(json::parse(catalogue_text));
  if (!catalogue)
    return std::unexpected(catalogue.error());
  auto grant = read_grant(json::parse(grant_text));
  if (!grant)
    return std::unexpected(grant.error());
  return resolve_grant(*catalogue, *grant);
}

// "win:default" is listed twice in core, yet each command gets a single entry. The window patterns
// keep the grant's order, so "aux-*" comes second, and deny-c lands among the denied commands.
TEST(ResolveGrant, ExpandsNestedSetsOnceEach) {
  const auto r = resolve(
      R"({"core": {"default": ["win:default", "win:default"]},
          "win": {"commands": ["a_b", "c"], "default": ["allow-a-b", "deny-c"]}})",
      R"({"windows": ["main", "aux-*"], "local": true, "permissions": ["core:default"]})");
  ASSERT_TRUE(r.has_value()) << r.error();
  ASSERT_EQ(r->allowed_commands.size(), 1u);
  const auto& allowed = r->allowed_commands.at("win|a_b");
  ASSERT_EQ(allowed.size(), 1u);
  ASSERT_EQ(allowed[0].windows.size(), 2u);
  EXPECT_EQ(allowed[0].windows[1].source, "aux-*");
  EXPECT_EQ(r->denied_commands.at("win|c").size(), 1u);
}

// A grant with "local": false gives a remote origin. Scope-only permissions merge in default-set
// order: allow-two comes before allow-one, so "b:*" precedes "a:*", and the deny lists are
// collected too.
TEST(ResolveGrant, ScopeOnlyPermissionsFeedTheFacilityScope) {
  const auto r = resolve(
      R"({"op": {"commands": ["go"],
                 "scoped": {"allow-one": {"allow": [{"url": "a:*"}]},
                            "allow-two": {"allow": [{"url": "b:*"}], "deny": [{"url": "b:x"}]}},
                 "default": ["allow-go", "allow-two", "allow-one"]}})",
      R"({"windows": ["main"], "local": false, "permissions": ["op:default"]})");
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->allowed_commands.at("op|go").front().origin, CommandOrigin::remote);
  const ResolvedScope& scope = r->facility_scopes.at("op");
  EXPECT_EQ(json(scope.allow), json::parse(R"([{"url": "b:*"}, {"url": "a:*"}])"));
  EXPECT_EQ(json(scope.deny), json::parse(R"([{"url": "b:x"}])"));
}

// The grants, in order: an unknown manifest, a permission "f" lacks, an unqualified identifier, a
// set that includes itself, a default naming a missing permission, and a grant without the local
// flag.
TEST(ResolveGrant, RefusesBrokenReferences) {
  const char* catalogue = R"({"f": {"commands": ["x"], "default": ["allow-x"]},
                              "loop": {"default": ["loop:default"]},
                              "bad": {"commands": ["y"], "default": ["allow-nothing"]}})";
  const char* grants[] = {
      R"({"local": true, "permissions": ["nosuch:default"]})",
      R"({"local": true, "permissions": ["f:allow-y"]})",
      R"({"local": true, "permissions": ["allow-x"]})",
      R"({"local": true, "permissions": ["loop:default"]})",
      R"({"local": true, "permissions": ["bad:default"]})",
      R"({"permissions": ["f:default"]})",
  };
  for (const char* grant : grants) {
    EXPECT_FALSE(resolve(catalogue, grant).has_value()) << grant;
  }
}

// A duplicate command is refused while reading, before any resolution runs.
TEST(ReadCatalogue, RefusesACommandListedTwice) {
  EXPECT_FALSE(read_catalogue(json::parse(R"({"f": {"commands": ["x", "x"]}})")).has_value());
}

}  // namespace
}  // namespace pelmora::tools
