#pragma once
// How an exchange connects and how much of a reply's body it keeps. The program uses the defaults;
// tests point a host name at a loopback server, trust their own roots or set a small cap.
#include <cstddef>
#include <string>
#include <vector>

#include "app/backend/fetch_types.hpp"
#include "app/backend/http/ca_store.hpp"

namespace pelmora {

struct ExchangeOptions {
  // Roots trusted for https; null: the compiled-in set.
  const CaStore* ca_store = nullptr;
  // libcurl "connect-to" entries ("HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT"); empty in the
  // program, used to point a backend name at a loopback server.
  std::vector<std::string> connect_to;
  std::size_t max_body_bytes = MAX_RESPONSE_BYTES;
};

}  // namespace pelmora
