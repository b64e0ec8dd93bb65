#pragma once
// Turning an address below the application's origin into the paths of the embedded file set.
#include <string>
#include <string_view>

namespace pelmora {

// Decodes percent escapes; "%" not followed by two hex digits stays as it is. Byte sequences
// that are not UTF-8 become U+FFFD, one for each maximal invalid part.
[[nodiscard]] std::string percent_decode_lossy(std::string_view text);

// The request path of an address ("/pelmora-publish/?x=1" -> "pelmora-publish"): query and
// fragment dropped, one trailing "/" removed, escapes decoded, one leading "/" removed;
// "index.html" when nothing is left.
[[nodiscard]] std::string request_path_of(std::string_view address);

// A candidate as a path of the set: "/" and "\" separate segments, empty and "." segments
// vanish, ".." stays; the result starts with "/" ("a\\.\\b//c" -> "/a/b/c").
[[nodiscard]] std::string to_set_path(std::string_view candidate);

}  // namespace pelmora
