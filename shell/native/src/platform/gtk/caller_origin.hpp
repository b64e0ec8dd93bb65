#pragma once
// The serialised origin of a document address, as the bridge compares it.
#include <string>
#include <string_view>

namespace pelmora::platform::gtk {

// "scheme://host[:port]" for addresses with a host, "null" for every other (opaque) origin.
[[nodiscard]] std::string origin_of(std::string_view uri);

}  // namespace pelmora::platform::gtk
