#pragma once
// The one native dialog: shown when the web engine's runtime is missing, before start-up ends.
namespace pelmora::platform::gtk {

// Blocks until the user closes the dialog (OK, Escape or the close button).
void show_missing_engine_dialog();

}  // namespace pelmora::platform::gtk
