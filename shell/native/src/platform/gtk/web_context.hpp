#pragma once
// The one web context every window's web view shares.
#include <webkit2/webkit2.h>

#include <expected>
#include <string>

#include "platform/gtk/gobject_ptr.hpp"

namespace pelmora::platform {
struct AppState;
}

namespace pelmora::platform::gtk {

// Keeps the views' data (local storage among it) in the identifier's data folder and serves the
// application's own origin from the embedded file set.
[[nodiscard]] std::expected<GObjectPtr<WebKitWebContext>, std::string> make_web_context(
    const AppState& state);

}  // namespace pelmora::platform::gtk
