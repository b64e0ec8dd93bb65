/*
 * Collects a window's settings through chainable setters, each of which returns the builder, and
 * hands them to open_window in build.
 */
#include "platform/window_builder.hpp"

#include <utility>

#include "platform/desktop.hpp"

namespace pelmora::platform {

WindowBuilder::WindowBuilder(AppHandle app, std::string label, std::string start_address)
    : app_(std::move(app)) {
  // Label and start address are always set; every other setting keeps its default until its setter
  // is called.
  settings_.label = std::move(label);
  settings_.start_address = std::move(start_address);
}

WindowBuilder& WindowBuilder::title(std::string text) {
  settings_.title = std::move(text);
  return *this;
}
WindowBuilder& WindowBuilder::inner_size(int width, int height) {
  settings_.inner_size = LogicalSize{width, height};
  return *this;
}
WindowBuilder& WindowBuilder::min_inner_size(int width, int height) {
  settings_.min_inner_size = LogicalSize{width, height};
  return *this;
}
WindowBuilder& WindowBuilder::maximized(bool on) {
  settings_.maximized = on;
  return *this;
}
WindowBuilder& WindowBuilder::background_color(Rgba color) {
  settings_.background = color;
  return *this;
}
WindowBuilder& WindowBuilder::document_script(std::string script) {
  // Scripts accumulate in call order, while the other setters replace any earlier value.
  settings_.document_scripts.push_back(std::move(script));
  return *this;
}
WindowBuilder& WindowBuilder::on_navigation(NavigationHandler handler) {
  settings_.on_navigation = std::move(handler);
  return *this;
}

std::expected<void, std::string> WindowBuilder::build() {
  // The settings are moved out, so a second build would pass moved-from settings.
  return open_window(app_, std::move(settings_));
}

}  // namespace pelmora::platform
