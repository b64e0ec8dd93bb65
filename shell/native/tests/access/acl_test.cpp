// The command bridge's permission check of page calls, against the program's own permission
// set and against small sets that show the rules for denied entries and patterns.
#include <gtest/gtest.h>

#include "app/access/permissions.hpp"
#include "platform/acl.hpp"

namespace pelmora::platform {
namespace {

const ResolvedPermissions& program_set() {
  static const PermissionData built = build_permission_data();
  return built.resolved;
}

InvokeAccess own_page(std::string label = "main") {
  return {std::move(label), "pelmora://localhost", true};
}
InvokeAccess remote_page(std::string label = "main") {
  return {std::move(label), "http://localhost:8080", false};
}

struct AccessCase {
  const char* command;
  InvokeAccess access;
  bool allowed;
};

void PrintTo(const AccessCase& c, std::ostream* os) {
  *os << c.command << " from " << c.access.window_label << " at " << c.access.origin;
}

class ProgramAcl : public testing::TestWithParam<AccessCase> {};

TEST_P(ProgramAcl, DecidesWithTheAclText) {
  const AccessCase& c = GetParam();
  const auto result = check_command_access(program_set(), c.command, c.access);
  if (c.allowed) {
    EXPECT_TRUE(result.has_value()) << result.error();
  } else {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "Command " + std::string(c.command) + " not allowed by ACL");
  }
}

const AccessCase kCases[] = {
    {"window|is_maximized", own_page(), true},
    {"window|internal_toggle_maximize", own_page(), true},
    {"window|set_title", own_page(), false},
    {"window|close", own_page(), false},
    {"window|maximize", own_page(), false},
    {"opener|open_url", own_page(), true},
    {"opener|reveal_item_in_dir", own_page(), true},
    {"opener|open_path", own_page(), false},
    {"app|version", own_page(), true},
    {"app|exit", own_page(), false},
    // The tray's commands are allowed; the bridge fails them later for want of the facility.
    {"tray|set_title", own_page(), true},
    // The program's own command: own origin without an entry, refused from any other.
    {"qf_fetch", own_page(), true},
    {"qf_fetch", own_page("other"), true},
    {"qf_fetch", remote_page(), false},
    // A window with another label is allowed no facility command.
    {"window|is_maximized", own_page("other"), false},
    {"opener|open_url", own_page("main2"), false},
    {"opener|open_url", own_page("Main"), false},
    // Entries are for the own origin only.
    {"window|is_maximized", remote_page(), false},
    {"opener|open_url", remote_page(), false},
    // Names are exact.
    {"window|IS_MAXIMIZED", own_page(), false},
    {"window|is_maximized ", own_page(), false},
    {"nosuch|command", own_page(), false},
    {"window|", own_page(), false},
    {"|is_maximized", own_page(), false},
};

INSTANTIATE_TEST_SUITE_P(Calls, ProgramAcl, testing::ValuesIn(kCases));

ResolvedCommand entry(std::vector<std::string> windows, CommandOrigin origin) {
  ResolvedCommand c;
  c.origin = origin;
  for (auto& w : windows)
    c.windows.push_back(GlobPattern{std::move(w)});
  return c;
}

TEST(Acl, DeniedEntryForTheCallerWins) {
  ResolvedPermissions set;
  set.allowed_commands["window|title"] = {entry({"*"}, CommandOrigin::local)};
  set.denied_commands["window|title"] = {entry({"secondary"}, CommandOrigin::local)};
  EXPECT_TRUE(check_command_access(set, "window|title", own_page("main")).has_value());
  EXPECT_FALSE(check_command_access(set, "window|title", own_page("secondary")).has_value());
}

TEST(Acl, WindowPatternsAreGlobs) {
  ResolvedPermissions set;
  set.allowed_commands["window|title"] = {entry({"editor-*"}, CommandOrigin::local)};
  EXPECT_TRUE(check_command_access(set, "window|title", own_page("editor-2")).has_value());
  EXPECT_FALSE(check_command_access(set, "window|title", own_page("main")).has_value());
}

TEST(Acl, RemoteEntriesAdmitOtherOriginsOnly) {
  ResolvedPermissions set;
  set.allowed_commands["qf_fetch"] = {entry({"main"}, CommandOrigin::remote)};
  set.allowed_commands["window|title"] = {entry({"main"}, CommandOrigin::remote)};
  EXPECT_TRUE(check_command_access(set, "qf_fetch", remote_page()).has_value());
  EXPECT_TRUE(check_command_access(set, "window|title", remote_page()).has_value());
  EXPECT_FALSE(check_command_access(set, "window|title", own_page()).has_value());
}

}  // namespace
}  // namespace pelmora::platform
