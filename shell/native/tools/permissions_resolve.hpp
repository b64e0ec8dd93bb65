#pragma once
// Resolves a grant against the catalogue into the set that the command bridge consults.
#include <expected>
#include <string>

#include "app/access/permissions.hpp"
#include "permissions_read.hpp"

namespace pelmora::tools {

// Expands the grant's references (a set stands for its members, recursively) and gives every
// command of a reached permission one entry under its key "{facility}|{command}". A reached
// permission without commands adds its scope to its facility's scope.
[[nodiscard]] std::expected<ResolvedPermissions, std::string> resolve_grant(
    const PermissionCatalogue& catalogue, const Grant& grant);

}  // namespace pelmora::tools
