#pragma once
// Which addresses qf_fetch may reach: those below the backend origin.
#include <string>
#include <string_view>

#include "pelmora/build_config.hpp"

namespace pelmora {

// BACKEND_ORIGIN followed by "/".
inline std::string backend_allow_prefix() {
  return std::string(BACKEND_ORIGIN) + "/";
}

// Compared byte for byte on the raw text: nothing is parsed, normalised or case-folded, so a
// look-alike address cannot slip through a parser's leniency.
inline bool is_allowed_backend_url(std::string_view url, std::string_view allow_prefix) {
  return url.starts_with(allow_prefix);
}

inline constexpr std::string_view kNotAllowed = "nicht erlaubt";

}  // namespace pelmora
