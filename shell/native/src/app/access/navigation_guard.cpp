#include "app/access/navigation_guard.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "pelmora/build_config.hpp"

namespace pelmora {
namespace {

// Schemes whose documents never leave the program: its own files and engine-made documents.
bool is_inner_scheme(std::string_view scheme) {
  constexpr std::array<std::string_view, 5> inner{"asset", "about", "blob", "data",
                                                  INTERNAL_SCHEME};
  return std::ranges::find(inner, scheme) != inner.end();
}

// "localhost" itself and every name below it; "localhost." or "notlocalhost" are outside.
bool is_local_host(std::string_view host) {
  constexpr std::string_view name = "localhost";
  constexpr std::string_view suffix = ".localhost";
  return host == name || (host.size() > name.size() && host.ends_with(suffix));
}

}  // namespace

bool guard_navigation(const platform::ParsedUrl& url, const OpenOperation& open) {
  if (is_inner_scheme(url.scheme))
    return true;
  if (!url.host || is_local_host(*url.host))
    return true;
  if (url.scheme == "http" || url.scheme == "https") {
    // The window stays on its page whether or not the browser could be started.
    open(url.text);
    return false;
  }
  return true;
}

}  // namespace pelmora
