#pragma once
// Owning handles for C libraries' values: each is released exactly once, with the function its
// library gives for it.
#include <memory>

namespace pelmora::platform {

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

}  // namespace pelmora::platform
