#pragma once
// The program's own redirect rules.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/backend/http/url.hpp"

namespace pelmora {

bool is_redirect_status(std::uint16_t status);  // 300..398

// The method of the follow-up request, or nothing when the reply is final.
std::optional<std::string> redirect_method(std::uint16_t status, std::string_view method);

// `location` resolved against `base`, the current address, whose text is `base_text`. The error
// text is "{base_text}: Bad URL: Bad redirection: {location}" when it cannot be resolved, and
// "{location}: Bad URL: {reason}" when it names a scheme other than http and https.
std::expected<Url, std::string> resolve_location(const Url& base, std::string_view base_text,
                                                 std::string_view location);

}  // namespace pelmora
