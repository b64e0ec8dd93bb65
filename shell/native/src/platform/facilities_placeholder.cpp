// Stand-ins while the application context is not in the tree yet.
#include "app/navigation_guard.hpp"
#include "platform/link_opener.hpp"
#include "platform/standard_facilities.hpp"

namespace pelmora::platform {
std::unique_ptr<Facility> make_link_opener() {
  return nullptr;
}
std::vector<std::unique_ptr<Facility>> make_standard_facilities() {
  return {};
}
}  // namespace pelmora::platform

namespace pelmora {
bool guard_navigation(const platform::ParsedUrl& url, const platform::AppHandle&) {
  return guard_navigation(url, [](const std::string&) {});
}
}  // namespace pelmora
