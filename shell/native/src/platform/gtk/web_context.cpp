#include "platform/gtk/web_context.hpp"

#include "app/context/app_context.hpp"
#include "platform/app_state.hpp"
#include "platform/data_dir.hpp"
#include "platform/gtk/automation.hpp"
#include "platform/gtk/scheme_handler.hpp"

namespace pelmora::platform::gtk {

std::expected<GObjectPtr<WebKitWebContext>, std::string> make_web_context(const AppState& state) {
  const AppContext& app = state.context;
  auto data_dir = web_data_directory(app.configuration.identifier);
  if (!data_dir)
    return std::unexpected(data_dir.error());
  if (app.embedded_files == nullptr)
    return std::unexpected("the application has no files");

  const GObjectPtr<WebKitWebsiteDataManager> data_manager(
      webkit_website_data_manager_new("base-data-directory", data_dir->c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context(
      webkit_web_context_new_with_website_data_manager(data_manager.get()));
  register_app_scheme(context.get(), *app.embedded_files);
  allow_automation(context.get());
  return context;
}

}  // namespace pelmora::platform::gtk
