#include "app/permissions.hpp"

#include <fnmatch.h>

namespace pelmora {

bool GlobPattern::matches(const std::string& label) const {
  return fnmatch(source.c_str(), label.c_str(), 0) == 0;
}

// Replaced by the generated tables.
PermissionData build_permission_data() { return {}; }

}  // namespace pelmora
