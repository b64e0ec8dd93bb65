#pragma once
// Engine switches that exist only as environment variables. They are set for this process
// before the engine reads them, and the engine's helper processes inherit them.
namespace pelmora::platform::gtk {

// Has the engine paint page content on the CPU (Skia's raster back end) instead of through GL.
// Only for a machine without a GPU. A variable the user has set is left alone.
void paint_on_the_cpu();

}  // namespace pelmora::platform::gtk
