#include "app/shell/main_window.hpp"

#include "app/access/navigation_guard.hpp"
#include "app/context/app_context.hpp"
#include "app/shell/test_seams.hpp"
#include "pelmora/page_scripts.hpp"
#include "platform/window_builder.hpp"

namespace pelmora {
namespace {

constexpr platform::Rgba BACKGROUND{0x1C, 0x1C, 0x1E, 0xFF};

}  // namespace

std::expected<void, std::string> create_main_window(const platform::AppHandle& app) {
  const std::string product_name = app.context().package.name;
  if (test_seams::failing("setup"))
    return std::unexpected("the window could not be made (test)");

  return platform::WindowBuilder(app, "main", "index.html")
      .title(product_name)
      .inner_size(1440, 900)
      .min_inner_size(960, 600)
      .maximized(true)
      .background_color(BACKGROUND)
      .document_script(std::string(page_integration_script()))
      // The guard keeps its own handle for as long as the web view keeps the guard.
      .on_navigation([guard_app = app](const platform::ParsedUrl& url) {
        return guard_navigation(url, guard_app);
      })
      .build();
}

}  // namespace pelmora
