#pragma once
// A read-only view of one window for the facility commands that only ask about it. Sizes and
// positions are in physical (device) pixels; the scale factor converts from logical ones.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::platform {

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct MonitorInfo {
  std::optional<std::string> name;
  PhysicalSize size;
  PhysicalPosition position;
  double scale_factor = 1.0;
};

class WindowInfo {
 public:
  virtual ~WindowInfo() = default;

  [[nodiscard]] virtual std::string title() const = 0;
  [[nodiscard]] virtual double scale_factor() const = 0;

  [[nodiscard]] virtual bool is_maximized() const = 0;
  [[nodiscard]] virtual bool is_minimized() const = 0;
  [[nodiscard]] virtual bool is_fullscreen() const = 0;
  [[nodiscard]] virtual bool is_focused() const = 0;
  [[nodiscard]] virtual bool is_visible() const = 0;
  [[nodiscard]] virtual bool is_decorated() const = 0;
  [[nodiscard]] virtual bool is_resizable() const = 0;
  [[nodiscard]] virtual bool is_closable() const = 0;
  [[nodiscard]] virtual bool is_enabled() const = 0;
  [[nodiscard]] virtual bool is_always_on_top() const = 0;

  // The content area (the web view) and the whole window with its frame.
  [[nodiscard]] virtual PhysicalSize inner_size() const = 0;
  [[nodiscard]] virtual PhysicalSize outer_size() const = 0;
  [[nodiscard]] virtual PhysicalPosition inner_position() const = 0;
  [[nodiscard]] virtual PhysicalPosition outer_position() const = 0;

  // The monitor that shows most of the window, and the display's primary monitor.
  [[nodiscard]] virtual std::optional<MonitorInfo> current_monitor() const = 0;
  [[nodiscard]] virtual std::optional<MonitorInfo> primary_monitor() const = 0;
  [[nodiscard]] virtual std::vector<MonitorInfo> available_monitors() const = 0;

  // "dark" or "light", as the desktop's theme settings ask applications to look.
  [[nodiscard]] virtual std::string theme() const = 0;
};

}  // namespace pelmora::platform
