#include <fnmatch.h>

#include "app/access/permissions.hpp"

namespace pelmora {

// Window labels are matched like file names without path rules: "*" also spans "/".
bool GlobPattern::matches(const std::string& label) const {
  return fnmatch(source.c_str(), label.c_str(), 0) == 0;
}

}  // namespace pelmora
