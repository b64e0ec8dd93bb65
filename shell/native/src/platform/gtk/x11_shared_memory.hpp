#pragma once
// Whether cairo's xlib back end hands its images to the X server in shared memory (MIT-SHM).
#include <gdk/gdk.h>

namespace pelmora::platform::gtk {

// True when `display` is X11, the server is on this host (a Unix-domain socket) and it can
// attach a segment of this process's shared memory: the test cairo makes before it uses
// MIT-SHM, asked only where the server is certain to be on this host.
[[nodiscard]] bool x11_shared_memory_usable(GdkDisplay* display);

}  // namespace pelmora::platform::gtk
