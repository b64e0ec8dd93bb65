#pragma once
// The reply's header lines turned into the page's header map.
#include "app/backend/fetch_types.hpp"
#include "app/backend/http/header_lines.hpp"

namespace pelmora {

// The trimmed value of the first line named `name` (ASCII case ignored), if any.
std::optional<std::string_view> first_header_value(const HeaderLines& lines, std::string_view name);

// Whether the client decodes the body: the content-encoding is exactly "gzip" or "x-gzip".
bool is_gzip_encoded(const HeaderLines& lines);

// One entry per distinct lower-case name, holding the first line's trimmed value, and only when
// that value is printable ASCII (tab allowed); with a decoded gzip body the content-encoding and
// content-length entries are left out.
HeaderMap collect_reply_headers(const HeaderLines& lines, bool gzip_decoded);

}  // namespace pelmora
