#pragma once
// Only in the drivable test build (PELMORA_WEBDRIVER): lets the end-to-end tests point the
// backend's host name at a loopback server and trust that server's test CA, so that a page's
// call can be answered without leaving the machine. The allow prefix stays the program's own.
// The shipped build has none of this and reads no environment.
#include "app/backend/qf_fetch.hpp"

namespace pelmora {

#ifdef PELMORA_WEBDRIVER
// PELMORA_E2E_BACKEND_ADDRESS="127.0.0.1:{port}" sends connections for the backend's host and
// port 443 there; PELMORA_E2E_BACKEND_CA names a PEM file whose certificates are trusted instead
// of the compiled-in roots.
void apply_backend_test_seam(QfFetchSettings& settings);
#endif

}  // namespace pelmora
