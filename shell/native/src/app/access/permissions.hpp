#pragma once
// Permission data of the application: the catalogue that the shell's facilities declare and the
// set resolved from the program's one grant, which the command bridge consults.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pelmora {

struct Permission {
  std::string identifier;  // "allow-…" or "deny-…"
  std::optional<std::string> description;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  std::optional<std::vector<nlohmann::json>> allow_scope;
  std::optional<std::vector<nlohmann::json>> deny_scope;
  std::optional<std::vector<std::string>> platforms;  // absent: every platform
};

struct PermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;
};

struct PermissionManifest {
  PermissionSet default_set;
  std::map<std::string, Permission> permission_map;  // ordered by identifier
  std::map<std::string, PermissionSet> named_sets;
  std::optional<nlohmann::json> scope_schema;
};

// Ordered map from facility key to its manifest.
using PermissionCatalogue = std::map<std::string, PermissionManifest>;

enum class CommandOrigin { local, remote };

// A window-label pattern, kept with its source text; matching is glob matching.
struct GlobPattern {
  std::string source;
  [[nodiscard]] bool matches(const std::string& label) const;
};

struct ResolvedCommand {
  CommandOrigin origin = CommandOrigin::local;
  std::vector<GlobPattern> windows;
  std::vector<GlobPattern> webviews;
  std::optional<std::size_t> scope;  // index into command scopes; none in this program
};

struct ResolvedScope {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

// A command key is "{facility}|{command}", e.g. "window|is_maximized".
struct ResolvedPermissions {
  std::map<std::string, std::vector<ResolvedCommand>> allowed_commands;
  std::map<std::string, std::vector<ResolvedCommand>> denied_commands;
  std::map<std::size_t, ResolvedScope> command_scopes;
  std::map<std::string, ResolvedScope> facility_scopes;
};

struct PermissionData {
  PermissionCatalogue catalogue;
  ResolvedPermissions resolved;
};

// The program's permission data, fixed when the program was built.
[[nodiscard]] PermissionData build_permission_data();

}  // namespace pelmora
