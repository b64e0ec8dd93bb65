#pragma once
// Owning handles for GLib/GObject values and the engine's boxed types, so that every reference
// is dropped exactly once.
#include <glib-object.h>

#include <memory>

namespace pelmora::platform::gtk {

// Releases a value with `Free`, the function its library gives for it.
template <auto Free>
struct FreeWith {
  template <typename T>
  void operator()(T* value) const {
    Free(value);
  }
};
// Owns one `T`, released with `Free`.
template <typename T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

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
