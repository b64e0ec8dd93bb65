#include "app/embedded/asset_server.hpp"

#include <array>

#include "app/embedded/content_type.hpp"
#include "app/embedded/request_path.hpp"
#include "pelmora/build_config.hpp"

namespace pelmora {

namespace {

AssetResponse make_response(std::uint16_t status, std::string_view type,
                            std::vector<std::uint8_t> body) {
  return {status,
          {{"Content-Type", std::string(type)},
           {"Access-Control-Allow-Origin", std::string(APP_ORIGIN)}},
          std::move(body)};
}

}  // namespace

AssetResponse answer_request(const EmbeddedFileSet& files, std::string_view path) {
  const std::string request_path = request_path_of(path);
  const std::array candidates{request_path, request_path + ".html", request_path + "/index.html",
                              std::string("index.html")};
  for (const std::string& candidate : candidates) {
    if (auto bytes = files.read(to_set_path(candidate))) {
      const std::string_view type = content_type_for(request_path, *bytes);
      return make_response(200, type, std::move(*bytes));
    }
  }
  const std::string message = "asset not found: " + request_path;
  return make_response(500, "text/plain", {message.begin(), message.end()});
}

}  // namespace pelmora
