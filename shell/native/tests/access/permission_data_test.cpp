// The permission data fixed at build time: the catalogue of the eleven manifests and the set
// resolved from the main window's grant.
#include <gtest/gtest.h>

#include <set>

#include "app/access/permissions.hpp"

namespace pelmora {
namespace {

// Built once and shared by every test in this file.
const PermissionData& data() {
  static const PermissionData built = build_permission_data();
  return built;
}

// Returns the single command a non-scope permission names, whether it allows or denies it. Both
// lists being empty would call front() on an empty vector, so it is called only after the size
// check.
std::string command_of(const Permission& p) {
  return p.allowed_commands.empty() ? p.denied_commands.front() : p.allowed_commands.front();
}

// Expected figures per manifest: its distinct commands, its permission entries, and its default
// set's members.
struct FacilityCounts {
  const char* facility;
  std::size_t commands;
  std::size_t permissions;
  std::size_t default_members;
};

// Most manifests have two permissions per command, one allow and one deny. The opener's 3 commands
// give 7 permissions because of allow-default-urls. Summed, 32+8+10+44+16+2+24+36+158+7 = 337.
const FacilityCounts kCounts[] = {
    {"app", 16, 32, 8},      {"event", 4, 8, 4},     {"image", 5, 10, 5},  {"menu", 22, 44, 22},
    {"path", 8, 16, 8},      {"resources", 1, 2, 1}, {"tray", 12, 24, 12}, {"webview", 18, 36, 4},
    {"window", 79, 158, 28}, {"opener", 3, 7, 3},
};

// Comparing as sets makes the check independent of the catalogue's iteration order.
TEST(PermissionCatalogue, HasTheElevenManifests) {
  std::set<std::string> keys;
  for (const auto& [key, manifest] : data().catalogue)
    keys.insert(key);
  EXPECT_EQ(keys, (std::set<std::string>{"core", "app", "event", "image", "menu", "path",
                                         "resources", "tray", "webview", "window", "opener"}));
}

// A command is gathered from both the allowed and the denied lists, so each allow/deny pair counts
// only once.
TEST(PermissionCatalogue, CountsPerFacility) {
  std::size_t total = 0;
  for (const FacilityCounts& c : kCounts) {
    SCOPED_TRACE(c.facility);
    const PermissionManifest& m = data().catalogue.at(c.facility);
    std::set<std::string> commands;
    for (const auto& [id, p] : m.permission_map) {
      for (const auto& cmd : p.allowed_commands)
        commands.insert(cmd);
      for (const auto& cmd : p.denied_commands)
        commands.insert(cmd);
    }
    EXPECT_EQ(commands.size(), c.commands);
    EXPECT_EQ(m.permission_map.size(), c.permissions);
    EXPECT_EQ(m.default_set.members.size(), c.default_members);
    total += m.permission_map.size();
  }
  // core contributes no permissions of its own, which is why it is absent from kCounts.
  EXPECT_TRUE(data().catalogue.at("core").permission_map.empty());
  EXPECT_EQ(total, 337u);
}

// The naming rule turns underscores into dashes, so "reveal_item_in_dir" must appear as
// "allow-reveal-item-in-dir" together with its "deny-" twin. allow-default-urls is skipped because
// it names no command.
TEST(PermissionCatalogue, EveryCommandHasAnAllowAndADenyPermission) {
  for (const auto& [facility, m] : data().catalogue) {
    EXPECT_TRUE(m.named_sets.empty()) << facility;
    EXPECT_FALSE(m.scope_schema.has_value()) << facility;
    for (const auto& [id, p] : m.permission_map) {
      SCOPED_TRACE(facility + ":" + id);
      EXPECT_EQ(p.identifier, id);
      EXPECT_FALSE(p.description.has_value());
      EXPECT_FALSE(p.platforms.has_value());
      if (id == "allow-default-urls")
        continue;
      ASSERT_EQ(p.allowed_commands.size() + p.denied_commands.size(), 1u);
      std::string spelled = command_of(p);
      std::ranges::replace(spelled, '_', '-');
      const bool allow = !p.allowed_commands.empty();
      EXPECT_EQ(id, (allow ? "allow-" : "deny-") + spelled);
      EXPECT_EQ(m.permission_map.count((allow ? "deny-" : "allow-") + spelled), 1u);
      EXPECT_FALSE(p.allow_scope.has_value());
      EXPECT_FALSE(p.deny_scope.has_value());
    }
  }
}

// This is the one permission that carries a scope. JSON arrays compare in order, so the four
// patterns must also appear in this sequence.
TEST(PermissionCatalogue, DefaultUrlsScopeNamesNoCommand) {
  const Permission& p = data().catalogue.at("opener").permission_map.at("allow-default-urls");
  EXPECT_TRUE(p.allowed_commands.empty());
  EXPECT_TRUE(p.denied_commands.empty());
  ASSERT_TRUE(p.allow_scope.has_value());
  EXPECT_EQ(nlohmann::json(*p.allow_scope),
            nlohmann::json::parse(R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},
                                      {"url":"https://*"}])"));
  EXPECT_FALSE(p.deny_scope.has_value());
}

// The default set of every manifest other than core holds only "allow-" permissions of that same
// manifest. core's default set instead refers to other manifests' defaults as "facility:default",
// and the opener's default is not among them.
TEST(PermissionCatalogue, DefaultSets) {
  for (const auto& [facility, m] : data().catalogue) {
    EXPECT_EQ(m.default_set.identifier, "default");
    EXPECT_EQ(m.default_set.description, "");
    if (facility == "core")
      continue;
    for (const std::string& member : m.default_set.members) {
      EXPECT_TRUE(member.starts_with("allow-")) << facility << ":" << member;
      EXPECT_EQ(m.permission_map.count(member), 1u) << facility << ":" << member;
    }
  }
  EXPECT_EQ(data().catalogue.at("core").default_set.members,
            (std::vector<std::string>{"path:default", "event:default", "window:default",
                                      "webview:default", "app:default", "image:default",
                                      "resources:default", "menu:default", "tray:default"}));
}

TEST(PermissionCatalogue, DefaultSetsLeaveOutTheCommandsThatChangeThings) {
  const struct {
    const char* facility;
    std::vector<const char*> absent;
  } cases[] = {
      {"window",
       {"allow-close", "allow-set-title", "allow-maximize", "allow-create", "allow-set-size",
        "allow-hide", "allow-unminimize"}},
      {"webview", {"allow-create-webview", "allow-print", "allow-set-webview-zoom"}},
      {"app", {"allow-exit", "allow-app-hide", "allow-default-window-icon"}},
      {"opener", {"allow-open-path"}},
  };
  for (const auto& c : cases) {
    const auto& members = data().catalogue.at(c.facility).default_set.members;
    for (const char* id : c.absent) {
      EXPECT_EQ(std::ranges::count(members, std::string(id)), 0) << c.facility << ":" << id;
    }
  }
}

// 94 is the sum of the per-facility key counts checked below: 8+4+5+22+8+1+12+4+28+2. Each key has
// exactly one entry, granted locally to the "main" window, with no webview and no scope.
TEST(ResolvedPermissions, NinetyFourAllowedCommandsForTheMainWindow) {
  const ResolvedPermissions& r = data().resolved;
  EXPECT_EQ(r.allowed_commands.size(), 94u);
  EXPECT_TRUE(r.denied_commands.empty());
  EXPECT_TRUE(r.command_scopes.empty());
  for (const auto& [key, entries] : r.allowed_commands) {
    SCOPED_TRACE(key);
    ASSERT_EQ(entries.size(), 1u);
    const ResolvedCommand& e = entries.front();
    EXPECT_EQ(e.origin, CommandOrigin::local);
    ASSERT_EQ(e.windows.size(), 1u);
    EXPECT_EQ(e.windows.front().source, "main");
    EXPECT_TRUE(e.webviews.empty());
    EXPECT_FALSE(e.scope.has_value());
  }
}

// The expected keys are "facility|command" for each command allowed by a default-set member found
// in its manifest. Members that aren't found there, such as core's references to other sets, are
// skipped.
TEST(ResolvedPermissions, KeysAreTheDefaultSetsCommands) {
  std::set<std::string> expected;
  std::map<std::string, std::size_t> per_facility;
  for (const auto& [facility, m] : data().catalogue) {
    for (const std::string& member : m.default_set.members) {
      const auto p = m.permission_map.find(member);
      if (p == m.permission_map.end())
        continue;
      for (const auto& cmd : p->second.allowed_commands)
        expected.insert(facility + "|" + cmd);
    }
  }
  std::set<std::string> keys;
  for (const auto& [key, entries] : data().resolved.allowed_commands) {
    keys.insert(key);
    // The facility is the part of the key before the first '|'.
    ++per_facility[key.substr(0, key.find('|'))];
  }
  EXPECT_EQ(keys, expected);
  // The opener's three default members yield two keys, consistent with allow-default-urls adding a
  // scope but no command.
  EXPECT_EQ(per_facility, (std::map<std::string, std::size_t>{{"app", 8},
                                                              {"event", 4},
                                                              {"image", 5},
                                                              {"menu", 22},
                                                              {"path", 8},
                                                              {"resources", 1},
                                                              {"tray", 12},
                                                              {"webview", 4},
                                                              {"window", 28},
                                                              {"opener", 2}}));
  // Spot checks: the keys keep the underscore spelling of command names, unlike the dashed
  // permission identifiers.
  for (const char* key : {"window|is_maximized", "window|internal_toggle_maximize",
                          "opener|open_url", "opener|reveal_item_in_dir", "app|shell_version",
                          "tray|set_title", "webview|internal_toggle_devtools"}) {
    EXPECT_EQ(keys.count(key), 1u) << key;
  }
}

// The scope-only permission ends up here instead of in command_scopes, and the opener is the only
// facility that gets one.
TEST(ResolvedPermissions, OneFacilityScopeForTheOpener) {
  const auto& scopes = data().resolved.facility_scopes;
  ASSERT_EQ(scopes.size(), 1u);
  const ResolvedScope& opener = scopes.at("opener");
  EXPECT_EQ(nlohmann::json(opener.allow),
            nlohmann::json::parse(R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},
                                      {"url":"https://*"}])"));
  EXPECT_TRUE(opener.deny.empty());
}

}  // namespace
}  // namespace pelmora
