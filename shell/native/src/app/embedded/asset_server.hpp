#pragma once
// Answers the web view's requests for the application's own origin from the embedded files.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/embedded/embedded_files.hpp"

namespace pelmora {

struct AssetResponse {
  std::uint16_t status;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
};

// `path` is everything after the origin ("/index.html?x=1#top"). A path the set does not hold
// is answered with the root page, so the web view never sees "not found"; only a set without
// "/index.html" gives a 500.
[[nodiscard]] AssetResponse answer_request(const EmbeddedFileSet& files, std::string_view path);

}  // namespace pelmora
