/*
 * Bundles fixed configuration, version and package defaults into one AppContext. build_context
 * fills in only the embedded file set and the permission data that build_permission_data returns,
 * and leaves the window icon empty.
 */
#pragma once
// Stand-in until the application context lands.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/embedded_files.hpp"
#include "app/permissions.hpp"

namespace pelmora {

struct Configuration {
  std::string product_name = "Pelmora Publish";
  std::string version = "1.0.0";
  std::string identifier = "de.zanthiro.pelmorapublish";
};
struct WindowIcon {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0, height = 0;
};
struct SemVer {
  std::uint64_t major = 1, minor = 0, patch = 0;
};
struct PackageInfo {
  std::string name = "Pelmora Publish";
  SemVer version;
  std::string_view authors = "ZANTHIRO", description, package_name = "pelmora-app";
};
struct AppContext {
  Configuration configuration;
  // Not owned: it points at the set passed to build_context, which must outlive the context.
  const EmbeddedFileSet* embedded_files = nullptr;
  std::optional<WindowIcon> window_icon;
  PackageInfo package;
  PermissionData permissions;
};

inline AppContext build_context(const EmbeddedFileSet& files) {
  AppContext context;
  context.embedded_files = &files;
  context.permissions = build_permission_data();
  return context;
}

}  // namespace pelmora
