// Stand-ins until the real permission check, facilities and guard land.
#include "app/navigation_guard.hpp"
#include "platform/acl.hpp"
#include "platform/link_opener.hpp"
#include "platform/parsed_url.hpp"
#include "platform/standard_facilities.hpp"

namespace pelmora::platform {

std::expected<void, std::string> check_command_access(const ResolvedPermissions&,
                                                      std::string_view, const InvokeAccess&) {
  return {};
}
std::unique_ptr<Facility> make_link_opener() { return nullptr; }
std::vector<std::unique_ptr<Facility>> make_standard_facilities() { return {}; }
std::optional<ParsedUrl> parse_url(std::string_view) { return std::nullopt; }

}  // namespace pelmora::platform

namespace pelmora {
bool guard_navigation(const platform::ParsedUrl&, const platform::AppHandle&) { return true; }
}  // namespace pelmora
