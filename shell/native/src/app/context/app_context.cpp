#include "app/context/app_context.hpp"

#include "app/context/context_failure.hpp"
#include "pelmora/app_config.hpp"

namespace pelmora {

Configuration program_configuration() {
  namespace cfg = app_config;
  Configuration configuration;
  configuration.product_name = cfg::kProductName;
  configuration.version = cfg::kVersion;
  configuration.identifier = cfg::kIdentifier;
  configuration.frontend_dist = cfg::kFrontendDist;
  configuration.bundle_icons.assign(std::begin(cfg::kBundleIcons), std::end(cfg::kBundleIcons));
  for (const std::string_view label : cfg::kWindowLabels) {
    if (!label.empty()) {
      configuration.windows.emplace_back(label);
    }
  }
  if (cfg::kHasContentSecurityPolicy) {
    configuration.content_security_policy = std::string(cfg::kContentSecurityPolicy);
  }
  configuration.freeze_prototype = cfg::kFreezePrototype;
  configuration.global_api = cfg::kGlobalApi;
  configuration.message_pattern =
      cfg::kMessagePattern == "isolation" ? MessagePattern::isolation : MessagePattern::direct;
  for (const auto& setting : cfg::kFacilitySettings) {
    if (!setting.name.empty()) {
      configuration.facilities.emplace(setting.name, setting.json);
    }
  }
  configuration.webview_runtime = WebviewRuntime::installed;
  configuration.company = cfg::kCompany;
  configuration.copyright = cfg::kCopyright;
  return configuration;
}

SemVer parse_version_or_die(std::string_view text) {
  auto version = parse_semver(text);
  if (!version) {
    fail_unwrap(version.error());
  }
  return std::move(*version);
}

AppContext build_context(const EmbeddedFileSet& files, const platform::IconResources& icons) {
  AppContext context;
  context.configuration = program_configuration();
  context.embedded_files = &files;
  context.window_icon = load_window_icon(icons);
  context.package = PackageInfo{
      context.configuration.product_name, parse_version_or_die(context.configuration.version),
      app_config::kAuthors, app_config::kDescription, app_config::kPackageName};
  context.permissions = build_permission_data();
  return context;
}

AppContext build_context(const EmbeddedFileSet& files) {
  const auto icons = platform::make_icon_resources();
  return build_context(files, *icons);
}

}  // namespace pelmora
