#pragma once
// The program's own redirect rules.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

bool is_redirect_status(std::uint16_t status);  // 300..398

// The method of the follow-up request, or nothing when the reply is final.
std::optional<std::string> redirect_method(std::uint16_t status, std::string_view method);

// `location` resolved against `base`; "Bad URL: Bad redirection: {location}" (after the base
// address) when it cannot be.
std::expected<std::string, std::string> resolve_location(std::string_view base,
                                                         std::string_view location);

}  // namespace pelmora
