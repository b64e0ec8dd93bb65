#pragma once
// The default window icon, read from the program's own icon group when the context is made.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/icon_resource.hpp"

namespace pelmora {

// Pixels in rows from the top, four bytes each: red, green, blue, alpha.
struct WindowIcon {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The program's icon at the system's large-icon size (32 where the system gives 0 or less),
// or nothing when any step fails; a missing icon is not worth a message. Exhausted memory for
// the pixel buffers ends the process.
[[nodiscard]] std::optional<WindowIcon> load_window_icon(const platform::IconResources& system);

}  // namespace pelmora
