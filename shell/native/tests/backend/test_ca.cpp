/*
 * Builds a throwaway certificate authority and a server certificate by running the openssl command
 * line in a fresh temporary folder, once per process. The CA's PEM text and the paths of the
 * server's certificate and key are returned together. A CA store trusting only that certificate is
 * built from the PEM on first use.
 */
#include "test_ca.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pelmora/build_config.hpp"

namespace pelmora::test {
namespace {

// The command's output is discarded; any nonzero exit status throws with the command text.
void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("test CA: failed: " + command);
  }
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TestCa make_test_ca() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-ca-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why it needs the writable buffer.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("test CA: no temp folder");
  const std::filesystem::path dir = pattern;
  const std::string d = dir.string();
  // The backend host, the text after "://", is added to the server certificate's alternative names
  // below.
  const std::string host(BACKEND_ORIGIN.substr(BACKEND_ORIGIN.find("://") + 3));
  const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  run("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d +
      "/ca.pem -days 3 -subj '/CN=Pelmora Test CA' -addext basicConstraints=critical,CA:TRUE"
      " -addext keyUsage=critical,keyCertSign,cRLSign");
  run("openssl req" + ec + " -keyout " + d + "/server.key -out " + d +
      "/server.csr -subj '/CN=127.0.0.1'");
  std::ofstream(dir / "ext.cnf") << "subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:" << host
                                 << "\n";
  run("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
      "/ca.key -CAcreateserial -out " + d + "/server.pem -days 3 -extfile " + d + "/ext.cnf");
  return TestCa{read_file(dir / "ca.pem"), TlsIdentity{d + "/server.pem", d + "/server.key"}};
}

}  // namespace

const TestCa& test_ca() {
  // A function-local static is made on the first call, and if making it threw it is tried again on
  // the next call.
  static const TestCa ca = make_test_ca();
  return ca;
}

const CaStore& test_ca_store() {
  static const CaStore store = [] {
    auto built = CaStore::from_pem(test_ca().ca_pem);
    if (!built)
      throw std::runtime_error("test CA store: " + built.error());
    return std::move(*built);
  }();
  return store;
}

}  // namespace pelmora::test
