#pragma once
// Whether cairo's xlib back end hands its images to the X server in shared memory (MIT-SHM).
#include <gdk/gdk.h>

namespace pelmora::platform::gtk {

// True when `display` is X11 and its server attaches a segment of this process's shared memory
// through the display's own connection: the test cairo makes before it uses MIT-SHM there.
[[nodiscard]] bool x11_shared_memory_usable(GdkDisplay* display);

}  // namespace pelmora::platform::gtk
