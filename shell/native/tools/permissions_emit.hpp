#pragma once
// Writes the permission data out as C++ source that rebuilds it without resolving anything.
#include <string>

#include "app/access/permissions.hpp"

namespace pelmora::tools {

[[nodiscard]] std::string emit_permission_source(const PermissionData& data);

}  // namespace pelmora::tools
