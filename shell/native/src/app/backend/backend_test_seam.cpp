/*
 * Points the backend's connections at a test server and its CA when the end-to-end environment
 * variables are set. Settings changed here go on to every connection that uses them.
 */
#include "app/backend/backend_test_seam.hpp"

#ifdef PELMORA_WEBDRIVER

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "pelmora/build_config.hpp"

namespace pelmora {

void apply_backend_test_seam(QfFetchSettings& settings) {
  if (const char* address = std::getenv("PELMORA_E2E_BACKEND_ADDRESS")) {
    const std::string_view origin = BACKEND_ORIGIN;
    const std::string host(origin.substr(origin.find("://") + 3));
    settings.exchange.connect_to = {host + ":443:" + address};
  }
  if (const char* ca_file = std::getenv("PELMORA_E2E_BACKEND_CA")) {
    // Built once, from the first call's file; later calls reuse it.
    static const std::optional<CaStore> store = [&]() -> std::optional<CaStore> {
      std::ifstream in(ca_file);
      std::ostringstream pem;
      pem << in.rdbuf();
      auto built = CaStore::from_pem(pem.str());
      return built ? std::optional<CaStore>(std::move(*built)) : std::nullopt;
    }();
    // A file with no readable certificate leaves the compiled-in roots in use.
    if (store)
      settings.exchange.ca_store = &*store;
  }
}

}  // namespace pelmora

#endif
