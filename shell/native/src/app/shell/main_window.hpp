#pragma once
// The setup hook: creates the program's only window, "main", with its web view on the
// embedded root page.
#include <expected>
#include <string>

#include "platform/app_handle.hpp"

namespace pelmora {

[[nodiscard]] std::expected<void, std::string> create_main_window(const platform::AppHandle& app);

}  // namespace pelmora
