#pragma once
// The record that tells the shell which application it hosts: identity and configuration,
// the embedded files, the window icon, the package information and the page's permissions.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/access/permissions.hpp"
#include "app/context/semver.hpp"
#include "app/context/window_icon.hpp"
#include "app/embedded/embedded_files.hpp"

namespace pelmora {

enum class MessagePattern { direct, isolation };
enum class WebviewRuntime { installed };

struct Configuration {
  std::string product_name;
  std::string version;
  std::string identifier;     // names the web view's data folder below the user's data folder
  std::string frontend_dist;  // build time: the embedded content's folder
  std::vector<std::string> bundle_icons;  // build time: the icon files
  std::vector<std::string> windows;       // labels of declared windows; none here
  std::optional<std::string> content_security_policy;
  bool freeze_prototype = false;
  bool global_api = false;
  MessagePattern message_pattern = MessagePattern::direct;
  // Facility name to its configuration as JSON text; a facility not named gets null.
  std::map<std::string, std::string> facilities;
  WebviewRuntime webview_runtime = WebviewRuntime::installed;
  // Further identity, for the desktop entry and the rights notice.
  std::string company;
  std::string copyright;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

struct AppContext {
  Configuration configuration;
  const EmbeddedFileSet* embedded_files = nullptr;
  std::optional<WindowIcon> window_icon;
  PackageInfo package;
  PermissionData permissions;
};

// Makes the complete record with the system's icon facilities; ends the process when a fixed
// value is invalid or memory runs out. Needs no display.
[[nodiscard]] AppContext build_context(const EmbeddedFileSet& files);

// The same with given icon facilities.
[[nodiscard]] AppContext build_context(const EmbeddedFileSet& files,
                                       const platform::IconResources& icons);

// The configuration compiled in from the app configuration file.
[[nodiscard]] Configuration program_configuration();

// The version text parsed, or the process ends with the parser's description.
[[nodiscard]] SemVer parse_version_or_die(std::string_view text);

}  // namespace pelmora
