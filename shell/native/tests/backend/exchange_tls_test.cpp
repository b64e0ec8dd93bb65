// TLS: the exchange trusts the store it is given (the program: only the compiled-in roots),
// speaks HTTP/1.1 and reads no proxy from the environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/backend/backend_request.hpp"
#include "app/backend/base64.hpp"
#include "loopback_server.hpp"
#include "test_ca.hpp"

namespace pelmora {
namespace {

using test::LoopbackServer;

ExchangeOptions trusting_test_ca() {
  ExchangeOptions options;
  options.ca_store = &test::test_ca_store();
  return options;
}

TEST(ExchangeTls, ServerSignedByTheTrustedCaAnswers) {
  LoopbackServer server(test::fixed_reply(200, "secure"), test::test_ca().server);
  auto result = perform_backend_request("GET", server.url("/tls"), std::nullopt, std::nullopt,
                                        trusting_test_ca());
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->body, base64_encode("secure"));
  // HTTP/1.1 is all the client offers, although libcurl would prefer HTTP/2 over TLS.
  EXPECT_EQ(server.offered_protocols(), std::vector<std::string>{"http/1.1"});
}

TEST(ExchangeTls, CompiledInRootsDoNotTrustTheTestCa) {
  LoopbackServer server(test::fixed_reply(200, "secure"), test::test_ca().server);
  auto result = perform_backend_request("GET", server.url("/"), std::nullopt, std::nullopt);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with(server.url("/") + ": Connection Failed: "))
      << result.error();
  EXPECT_TRUE(server.requests().empty());
}

TEST(ExchangeTls, NameMismatchFails) {
  LoopbackServer server(test::fixed_reply(200, "secure"), test::test_ca().server);
  // The certificate names 127.0.0.1 and localhost, not this host.
  ExchangeOptions options = trusting_test_ca();
  options.connect_to = {"other.example:" + std::to_string(server.port()) +
                        ":127.0.0.1:" + std::to_string(server.port())};
  const std::string url = "https://other.example:" + std::to_string(server.port()) + "/";
  auto result = perform_backend_request("GET", url, std::nullopt, std::nullopt, options);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with(url + ": Connection Failed: ")) << result.error();
}

TEST(ExchangeTls, CompiledInStoreIsBuiltOnceWithManyRoots) {
  const CaStore& first = compiled_in_ca_store();
  EXPECT_EQ(&first, &compiled_in_ca_store());
  EXPECT_GT(first.size(), 100u);
  EXPECT_NE(compiled_in_ca_bundle().find("-----BEGIN CERTIFICATE-----"), std::string_view::npos);
}

TEST(ExchangeTls, ProxyVariablesAreIgnored) {
  LoopbackServer plain(test::fixed_reply(200, "direct"));
  LoopbackServer secure(test::fixed_reply(200, "direct"), test::test_ca().server);
  // A proxy that refuses every connection: any use of it would fail the calls.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
    setenv(name, "http://127.0.0.1:1", 1);
  }
  auto over_http = perform_backend_request("GET", plain.url("/"), std::nullopt, std::nullopt);
  auto over_tls = perform_backend_request("GET", secure.url("/"), std::nullopt, std::nullopt,
                                          trusting_test_ca());
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
    unsetenv(name);
  }
  ASSERT_TRUE(over_http) << over_http.error();
  ASSERT_TRUE(over_tls) << over_tls.error();
  EXPECT_EQ(plain.requests().at(0).target, "/");  // not an absolute proxy-style target
}

}  // namespace
}  // namespace pelmora
