/*
 * Builds an X509 store from PEM text, counting the certificates it accepts. One store, built from
 * the compiled-in bundle, serves the whole process.
 */
#include "app/backend/http/ca_store.hpp"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "platform/fatal.hpp"

namespace pelmora {

std::expected<CaStore, std::string> CaStore::from_pem(std::string_view pem) {
  // The BIO reads the PEM text in place, so that text must outlive it.
  platform::Owned<BIO, BIO_free> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  CaStore result;
  result.store_.reset(X509_STORE_new());
  if (!bio || !result.store_)
    return std::unexpected(std::string("out of memory"));
  while (true) {
    // Reading stops at the first block that does not parse, so certificates after it are never
    // read.
    platform::Owned<X509, X509_free> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (!cert)
      break;
    // A certificate the store refuses is not counted, but the read goes on.
    if (X509_STORE_add_cert(result.store_.get(), cert.get()) == 1)
      ++result.count_;
  }
  if (result.count_ == 0)
    return std::unexpected(std::string("no certificate in the bundle"));
  return result;
}

const CaStore& compiled_in_ca_store() {
  // A function-local static: built by the first call, guarded by the language's run-once rule.
  static const CaStore store = [] {
    auto built = CaStore::from_pem(compiled_in_ca_bundle());
    // A bundle that yields no store ends the process on first use.
    if (!built)
      platform::fail_fast("compiled-in root certificates: " + built.error());
    return std::move(*built);
  }();
  return store;
}

}  // namespace pelmora
