#pragma once
// Owning handles for GLib/GObject values; the engine's boxed types use Owned with their unref.
#include <glib-object.h>

#include "platform/owned.hpp"

namespace pelmora::platform::gtk {

// Holds one strong reference (adopts the reference it is given).
template <typename T>
using GObjectPtr = Owned<T, g_object_unref>;

// Takes a new reference of `object` (for borrowed pointers).
template <typename T>
GObjectPtr<T> ref_object(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

using GCharPtr = Owned<gchar, g_free>;
using GErrorPtr = Owned<GError, g_error_free>;
using GBytesPtr = Owned<GBytes, g_bytes_unref>;
using GStrvPtr = Owned<gchar*, g_strfreev>;

}  // namespace pelmora::platform::gtk
