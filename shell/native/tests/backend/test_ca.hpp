#pragma once
// A certificate authority made by the tests (with the openssl command line), and a server
// certificate it signed for 127.0.0.1, localhost and the backend's host name.
#include <string>

#include "app/backend/http/ca_store.hpp"
#include "loopback_server.hpp"

namespace pelmora::test {

struct TestCa {
  std::string ca_pem;  // the CA certificate, PEM
  TlsIdentity server;  // certificate chain and key files for a LoopbackServer
};

// Made once per test process, in a temporary folder.
const TestCa& test_ca();
// A store that trusts only the test CA.
const CaStore& test_ca_store();

}  // namespace pelmora::test
