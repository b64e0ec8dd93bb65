#pragma once
// How window sizes, positions and monitors reach the page.
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/window_info.hpp"

namespace pelmora::platform::facilities {

inline nlohmann::json size_json(PhysicalSize size) {
  return {{"width", size.width}, {"height", size.height}};
}

inline nlohmann::json position_json(PhysicalPosition position) {
  return {{"x", position.x}, {"y", position.y}};
}

// null when there is no such monitor.
inline nlohmann::json monitor_json(const std::optional<MonitorInfo>& monitor) {
  if (!monitor)
    return nullptr;
  return {{"name", monitor->name ? nlohmann::json(*monitor->name) : nlohmann::json(nullptr)},
          {"size", size_json(monitor->size)},
          {"position", position_json(monitor->position)},
          {"scaleFactor", monitor->scale_factor}};
}

}  // namespace pelmora::platform::facilities
