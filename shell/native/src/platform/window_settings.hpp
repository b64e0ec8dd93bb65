#pragma once
// Everything a window builder collects before the window and its web view are made.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/parsed_url.hpp"

namespace pelmora::platform {

struct Rgba {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 0xFF;
};

// In logical pixels: the desktop's scale factor applies on top.
struct LogicalSize {
  int width = 0;
  int height = 0;
};

// Asked for every navigation of the window's main frame; false refuses it.
using NavigationHandler = std::function<bool(const ParsedUrl& url)>;

struct WindowSettings {
  std::string label;
  std::string start_address;  // inside the application, e.g. "index.html"
  std::string title;
  std::optional<LogicalSize> inner_size;
  std::optional<LogicalSize> min_inner_size;
  bool maximized = false;
  std::optional<Rgba> background;             // window and web view
  std::vector<std::string> document_scripts;  // main frame, at document creation
  NavigationHandler on_navigation;
};

}  // namespace pelmora::platform
