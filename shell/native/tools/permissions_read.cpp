/*
 * Reads the catalogue and grant JSON into permission structures and returns the first problem as
 * text naming where it occurred. For each facility, read_catalogue makes an allow- and a deny-
 * permission for every listed command, then adds the scoped permissions and the default set.
 * read_grant takes the windows, webviews and permissions lists and a required local flag.
 * Permission identifiers must be unique within a facility, so repeats are refused.
 */
#include "permissions_read.hpp"

#include <algorithm>

namespace pelmora::tools {
namespace {

using Json = nlohmann::json;

// A missing key gives an empty list rather than an error. A present value must be an array holding
// only strings.
std::expected<std::vector<std::string>, std::string> string_list(const Json& object,
                                                                 const char* key,
                                                                 const std::string& where) {
  std::vector<std::string> out;
  if (!object.contains(key))
    return out;
  const Json& list = object.at(key);
  if (!list.is_array())
    return std::unexpected(where + ": \"" + key + "\" is not a list");
  for (const Json& item : list) {
    if (!item.is_string())
      return std::unexpected(where + ": \"" + key + "\" holds a non-text");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// For example, "open_url" with allow gives identifier "allow-open-url" and allowed_commands
// {"open_url"}.
Permission command_permission(const std::string& command, bool allow) {
  Permission p;
  p.identifier = std::string(allow ? "allow-" : "deny-") + identifier_form(command);
  (allow ? p.allowed_commands : p.denied_commands).push_back(command);
  return p;
}

// Each entry may have allow and/or deny arrays, copied unchanged into the optional scopes. An
// absent key leaves its scope empty-optional, while a present empty array gives an empty list.
std::expected<void, std::string> add_scoped(PermissionManifest& manifest, const Json& scoped,
                                            const std::string& where) {
  if (!scoped.is_object())
    return std::unexpected(where + ": \"scoped\" is not an object");
  for (const auto& [identifier, body] : scoped.items()) {
    Permission p;
    p.identifier = identifier;
    for (const char* key : {"allow", "deny"}) {
      if (!body.contains(key))
        continue;
      if (!body.at(key).is_array()) {
        return std::unexpected(where + ": scope \"" + identifier + "\" is not a list");
      }
      auto& target = std::string_view(key) == "allow" ? p.allow_scope : p.deny_scope;
      target.emplace(body.at(key).begin(), body.at(key).end());
    }
    // This also refuses a scoped name equal to a generated allow- or deny- identifier.
    if (!manifest.permission_map.emplace(identifier, std::move(p)).second) {
      return std::unexpected(where + ": permission \"" + identifier + "\" declared twice");
    }
  }
  return {};
}

}  // namespace

// For example, "open_url" becomes "open-url". So "a_b" and "a-b" share an identifier, and
// read_catalogue reports them as listed twice.
std::string identifier_form(const std::string& command) {
  std::string out = command;
  std::ranges::replace(out, '_', '-');
  return out;
}

std::expected<PermissionCatalogue, std::string> read_catalogue(const Json& source) {
  if (!source.is_object())
    return std::unexpected("the catalogue is not an object");
  PermissionCatalogue catalogue;
  for (const auto& [facility, body] : source.items()) {
    // Facility names containing '|' or ':' are refused.
    if (facility.find_first_of("|:") != std::string::npos) {
      return std::unexpected("facility name \"" + facility + "\" holds a separator");
    }
    const std::string where = "facility \"" + facility + "\"";
    PermissionManifest manifest;
    auto commands = string_list(body, "commands", where);
    if (!commands)
      return std::unexpected(commands.error());
    for (const std::string& command : *commands) {
      for (bool allow : {true, false}) {
        Permission p = command_permission(command, allow);
        std::string id = p.identifier;
        // A repeated command fails on its first emplace, which is its allow- identifier.
        if (!manifest.permission_map.emplace(id, std::move(p)).second) {
          return std::unexpected(where + ": command \"" + command + "\" listed twice");
        }
      }
    }
    // Scoped permissions are added after the command permissions, so a clash with a generated
    // identifier is reported as declared twice.
    if (body.contains("scoped")) {
      if (auto added = add_scoped(manifest, body.at("scoped"), where); !added) {
        return std::unexpected(added.error());
      }
    }
    auto members = string_list(body, "default", where);
    if (!members)
      return std::unexpected(members.error());
    // The default set always has the identifier "default" and an empty description.
    manifest.default_set = PermissionSet{"default", "", std::move(*members)};
    catalogue.emplace(facility, std::move(manifest));
  }
  return catalogue;
}

std::expected<Grant, std::string> read_grant(const Json& source) {
  if (!source.is_object())
    return std::unexpected("the grant is not an object");
  Grant grant;
  // A missing identifier becomes the empty string.
  grant.identifier = source.value("identifier", "");
  const std::string where = "grant \"" + grant.identifier + "\"";
  auto windows = string_list(source, "windows", where);
  auto webviews = string_list(source, "webviews", where);
  auto permissions = string_list(source, "permissions", where);
  // All three lists are read first, and their errors are reported in the order windows, webviews,
  // permissions.
  if (!windows)
    return std::unexpected(windows.error());
  if (!webviews)
    return std::unexpected(webviews.error());
  if (!permissions)
    return std::unexpected(permissions.error());
  // Unlike the lists, local has no default and must be a JSON boolean.
  if (!source.contains("local") || !source.at("local").is_boolean()) {
    return std::unexpected(where + ": \"local\" must be true or false");
  }
  grant.windows = std::move(*windows);
  grant.webviews = std::move(*webviews);
  grant.permissions = std::move(*permissions);
  grant.origin = source.at("local").get<bool>() ? CommandOrigin::local : CommandOrigin::remote;
  return grant;
}

}  // namespace pelmora::tools
