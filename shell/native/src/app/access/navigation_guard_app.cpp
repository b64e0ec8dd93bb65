// Kept apart from the decision itself so that the decision builds and tests without the shell.
#include "app/access/navigation_guard.hpp"
#include "platform/link_opener.hpp"

namespace pelmora {

bool guard_navigation(const platform::ParsedUrl& url, const platform::AppHandle& app) {
  return guard_navigation(url, [&app](const std::string& text) {
    auto* opener =
        dynamic_cast<platform::LinkOpener*>(app.find_facility(platform::LINK_OPENER_NAME));
    // Start-up registers the facility before any window exists; without it nothing can open.
    if (opener != nullptr)
      (void)opener->open(text);
  });
}

}  // namespace pelmora
