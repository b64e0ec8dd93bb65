#pragma once
// The program's icon group (shell/native/icons/icon.ico), compiled in unchanged when the
// program is built: this platform's icon resource.
#include <string_view>

namespace pelmora::platform {

[[nodiscard]] std::string_view program_icon_group();

}  // namespace pelmora::platform
