#pragma once
// Where the web view keeps its data (local storage among it): a folder named after the
// application's identifier in the user's data folder.
#include <expected>
#include <string>
#include <string_view>

namespace pelmora::platform {

// $XDG_DATA_HOME/<identifier>, or ~/.local/share/<identifier> when XDG_DATA_HOME is unset or
// not absolute. Fails when neither it nor HOME gives an absolute folder.
[[nodiscard]] std::expected<std::string, std::string> web_data_directory(
    std::string_view identifier);

}  // namespace pelmora::platform
