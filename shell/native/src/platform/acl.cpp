#include "platform/acl.hpp"

#include <algorithm>

namespace pelmora::platform {
namespace {

bool origin_matches(CommandOrigin origin, const InvokeAccess& access) {
  return (origin == CommandOrigin::local) == access.local_origin;
}

bool window_matches(const ResolvedCommand& entry, const InvokeAccess& access) {
  return std::ranges::any_of(entry.windows, [&](const GlobPattern& pattern) {
    return pattern.matches(access.window_label);
  });
}

// True when `table` holds an entry for `command` that applies to this caller.
bool has_matching_entry(const std::map<std::string, std::vector<ResolvedCommand>>& table,
                        std::string_view command, const InvokeAccess& access) {
  const auto found = table.find(std::string(command));
  if (found == table.end())
    return false;
  return std::ranges::any_of(found->second, [&](const ResolvedCommand& entry) {
    return origin_matches(entry.origin, access) && window_matches(entry, access);
  });
}

}  // namespace

std::expected<void, std::string> check_command_access(const ResolvedPermissions& permissions,
                                                      std::string_view command,
                                                      const InvokeAccess& access) {
  // The program declares no permissions for its own commands: its own pages may call them.
  const bool own_command = command.find('|') == std::string_view::npos;
  if (own_command && access.local_origin)
    return {};

  if (has_matching_entry(permissions.allowed_commands, command, access) &&
      !has_matching_entry(permissions.denied_commands, command, access)) {
    return {};
  }
  return std::unexpected("Command " + std::string(command) + " not allowed by ACL");
}

}  // namespace pelmora::platform
