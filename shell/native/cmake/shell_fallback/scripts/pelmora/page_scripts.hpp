#pragma once
// Stand-in until the page scripts land.
#include <string_view>

namespace pelmora {
inline std::string_view page_integration_script() { return {}; }
inline std::string_view link_opener_script() { return {}; }
}  // namespace pelmora
