/*
 * Serves the "opener" facility's two page commands: handle routes a call to open_url or
 * reveal_item_in_dir, and each reads one text argument and replies either null or with an error
 * text. open_url passes the address through admit_url before the desktop's handler gets it, and
 * admit_url checks it against the facility's allow and deny URL globs. reveal_item_in_dir only
 * requires an absolute path before handing it to the desktop.
 */
#include "platform/link_opener.hpp"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>

#include "app/context/app_context.hpp"
#include "platform/facilities/facility_answers.hpp"
#include "platform/parsed_url.hpp"
#ifdef PELMORA_HAVE_PAGE_SCRIPTS
#include "pelmora/page_scripts.hpp"
#endif

namespace pelmora::platform {
namespace {

// Scope entries are objects {"url": glob}; an address matches when any glob does.
bool any_url_pattern_matches(const std::vector<nlohmann::json>& entries, const std::string& url) {
  return std::ranges::any_of(entries, [&](const nlohmann::json& entry) {
    const auto pattern = entry.find("url");
    return entry.is_object() && pattern != entry.end() && pattern->is_string() &&
           fnmatch(pattern->get_ref<const std::string&>().c_str(), url.c_str(), 0) == 0;
  });
}

}  // namespace

std::string_view LinkOpener::page_script() const {
#ifdef PELMORA_HAVE_PAGE_SCRIPTS
  return link_opener_script();
#else
  // Without built-in page scripts, the facility injects nothing into pages.
  return {};
#endif
}

std::expected<std::string, std::string> LinkOpener::admit_url(
    const ResolvedPermissions& permissions, std::string_view url) {
  const std::string refused = "Not allowed to open url " + std::string(url);
  const auto parsed = parse_url(url);
  const auto scope = permissions.facility_scopes.find(std::string(LINK_OPENER_NAME));
  // An address that does not parse, or a permission set with no opener scope at all, is refused
  // with the same text as a failed match.
  if (!parsed || scope == permissions.facility_scopes.end())
    return std::unexpected(refused);
  // Schemes are case-insensitive; the patterns are written in lower case.
  const std::string text = parsed->scheme + std::string(url.substr(parsed->scheme.size()));
  if (!any_url_pattern_matches(scope->second.allow, text) ||
      any_url_pattern_matches(scope->second.deny, text)) {
    return std::unexpected(refused);
  }
  return text;
}

void LinkOpener::handle(std::string_view command, Invocation& invocation,
                        const CommandContext& context) {
  if (command == "open_url") {
    open_url(invocation, context);
  } else if (command == "reveal_item_in_dir") {
    reveal_item_in_dir(invocation);
  } else {
    facilities::reject_not_supported(invocation, name(), command);
  }
}

void LinkOpener::open_url(Invocation& invocation, const CommandContext& context) const {
  auto url = facilities::text_argument(invocation.payload, "url", "open_url");
  if (!url)
    return invocation.reply.reject(url.error());
  auto admitted = admit_url(context.app.permissions.resolved, *url);
  if (!admitted)
    return invocation.reply.reject(admitted.error());
  if (auto opened = open(*admitted); !opened)
    return invocation.reply.reject(opened.error());
  invocation.reply.resolve("null");
}

void LinkOpener::reveal_item_in_dir(Invocation& invocation) const {
  auto path = facilities::text_argument(invocation.payload, "path", "reveal_item_in_dir");
  if (!path)
    return invocation.reply.reject(path.error());
  // Only a leading '/' is required here; no scope check applies to paths.
  if (!path->starts_with('/')) {
    return invocation.reply.reject("reveal_item_in_dir needs an absolute path");
  }
  if (auto shown = desktop_.reveal_path(*path); !shown) {
    return invocation.reply.reject(shown.error());
  }
  invocation.reply.resolve("null");
}

std::unique_ptr<Facility> make_link_opener() {
  return std::make_unique<LinkOpener>(
      DesktopOpen{open_with_default_handler, reveal_in_file_manager});
}

}  // namespace pelmora::platform
