#include "platform/gtk/engine_environment.hpp"

#include <glib.h>

namespace pelmora::platform::gtk {

void paint_on_the_cpu() {
  // Without a GPU the engine's "GPU" painting is Skia's GL back end on Mesa's llvmpipe: every
  // painting thread gets a GL context of its own, with llvmpipe's rasterizer threads and
  // buffers, to do on the CPU what Skia's raster back end does directly. Compositing (and so
  // 3D transforms, preserve-3d and hidden back faces) stays on GL either way. The engine
  // documents the switch with its painting engine (WebKit's SkiaPaintingEngine) and reads it
  // once, when the web process starts.
  //
  // This is the only variable the program sets, and it is set before the desktop starts:
  // changing the environment is not safe once other threads may read it.
  g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

}  // namespace pelmora::platform::gtk
