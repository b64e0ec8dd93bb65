#pragma once
// Reads the facilities' permission catalogue and the program's grant from their JSON sources.
#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/access/permissions.hpp"

namespace pelmora::tools {

// What one grant gives: which windows and web views, pages of which origin, which permissions.
struct Grant {
  std::string identifier;
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
  CommandOrigin origin = CommandOrigin::local;
  std::vector<std::string> permissions;  // references "{facility}:{set or permission}"
};

// Each facility lists its commands; every command gets its "allow-" and "deny-" permission.
[[nodiscard]] std::expected<PermissionCatalogue, std::string> read_catalogue(
    const nlohmann::json& source);

[[nodiscard]] std::expected<Grant, std::string> read_grant(const nlohmann::json& source);

// "open_url" -> "open-url": the spelling of a command inside a permission identifier.
[[nodiscard]] std::string identifier_form(const std::string& command);

}  // namespace pelmora::tools
