#pragma once
// Serves the application's own origin (pelmora://localhost) from the embedded file set.
#include <webkit2/webkit2.h>

namespace pelmora {
class EmbeddedFileSet;
}

namespace pelmora::platform::gtk {

// `files` must outlive the web context (it lives in the application context).
void register_app_scheme(WebKitWebContext* context, const EmbeddedFileSet& files);

}  // namespace pelmora::platform::gtk
