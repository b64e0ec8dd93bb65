/*
 * Turns a request path into a status, headers and body read from the embedded file set. A file
 * that cannot be read gives a 404 with an empty body; otherwise the Content-Type comes from the
 * extension.
 */
#pragma once
// Stand-in until the request answering lands.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/embedded_files.hpp"

namespace pelmora {

struct AssetResponse {
  std::uint16_t status;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
};

inline AssetResponse answer_request(const EmbeddedFileSet& files, std::string_view path) {
  // Query and fragment are cut off first: "/docs/?v=2#top" becomes "/docs/", then
  // "/docs/index.html".
  std::string p(path.substr(0, path.find_first_of("?#")));
  if (p.ends_with('/')) p += "index.html";
  auto body = files.read(p);
  if (!body) return {404, {{"Content-Type", "text/plain"}}, {}};
  std::string type = "application/octet-stream";
  if (p.ends_with(".html")) type = "text/html";
  if (p.ends_with(".js")) type = "text/javascript";
  if (p.ends_with(".png")) type = "image/png";
  if (p.ends_with(".svg")) type = "image/svg+xml";
  if (p.ends_with(".css")) type = "text/css";
  return {200, {{"Content-Type", type}}, std::move(*body)};
}

}  // namespace pelmora
