#pragma once
// A read-only set of trusted root certificates, shared by every TLS connection.
#include <openssl/x509_vfy.h>

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "platform/owned.hpp"

namespace pelmora {

class CaStore {
 public:
  // Every certificate of a PEM bundle; an error when none can be read.
  static std::expected<CaStore, std::string> from_pem(std::string_view pem);

  [[nodiscard]] X509_STORE* get() const { return store_.get(); }
  [[nodiscard]] std::size_t size() const { return count_; }

 private:
  platform::Owned<X509_STORE, X509_STORE_free> store_;
  std::size_t count_ = 0;
};

// The public root certificates compiled into the program, built once per process on first use.
const CaStore& compiled_in_ca_store();

// The PEM text compiled in at build time (Debian's ca-certificates bundle).
std::string_view compiled_in_ca_bundle();

}  // namespace pelmora
