#pragma once
// Builds one window with its web view, in the order the caller sets things up.
#include <expected>
#include <string>

#include "platform/app_handle.hpp"
#include "platform/window_settings.hpp"

namespace pelmora::platform {

class WindowBuilder {
 public:
  WindowBuilder(AppHandle app, std::string label, std::string start_address);

  WindowBuilder& title(std::string text);
  WindowBuilder& inner_size(int width, int height);
  WindowBuilder& min_inner_size(int width, int height);
  WindowBuilder& maximized(bool on);
  WindowBuilder& background_color(Rgba color);
  WindowBuilder& document_script(std::string script);
  WindowBuilder& on_navigation(NavigationHandler handler);

  // Creates the window; the error describes what could not be made.
  [[nodiscard]] std::expected<void, std::string> build();

 private:
  AppHandle app_;
  WindowSettings settings_;
};

}  // namespace pelmora::platform
