# The backend proxy command qf_fetch, its HTTP exchange and the asynchronous run time.
set(_backend_src ${PELMORA_NATIVE_DIR}/src)

# Debian's bundle of public root certificates, compiled in at build time.
set(PELMORA_CA_BUNDLE /etc/ssl/certs/ca-certificates.crt
    CACHE FILEPATH "PEM bundle of the root certificates the program trusts")
# A bundle without certificates would give a program that trusts nothing: refuse it here.
file(STRINGS ${PELMORA_CA_BUNDLE} _ca_begin REGEX "^-----BEGIN CERTIFICATE-----" LIMIT_COUNT 1)
if(NOT _ca_begin)
  message(FATAL_ERROR "no certificates in ${PELMORA_CA_BUNDLE}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PELMORA_CA_BUNDLE})
set(_ca_bundle_cpp ${PELMORA_GENERATED_DIR}/ca_bundle.cpp)
pelmora_compile_in(${PELMORA_CA_BUNDLE} ${_ca_bundle_cpp} app/backend/http/ca_store.hpp
                   compiled_in_ca_bundle "Compiling in the root certificates")

add_library(pelmora_backend STATIC
  ${_backend_src}/platform/runtime.cpp
  ${_backend_src}/platform/invoke_args.cpp
  ${_backend_src}/app/backend/base64.cpp
  ${_backend_src}/app/backend/backend_request.cpp
  ${_backend_src}/app/backend/backend_test_seam.cpp
  ${_backend_src}/app/backend/http/ca_store.cpp
  ${_backend_src}/app/backend/command_dispatch.cpp
  ${_backend_src}/app/backend/fetch_json.cpp
  ${_backend_src}/app/backend/fetch_request.cpp
  ${_backend_src}/app/backend/huge_pages.cpp
  ${_backend_src}/app/backend/http/body_sink.cpp
  ${_backend_src}/app/backend/http/chunked.cpp
  ${_backend_src}/app/backend/http/connection.cpp
  ${_backend_src}/app/backend/http/errors.cpp
  ${_backend_src}/app/backend/http/gzip.cpp
  ${_backend_src}/app/backend/http/header_lines.cpp
  ${_backend_src}/app/backend/http/redirect.cpp
  ${_backend_src}/app/backend/http/reply_body.cpp
  ${_backend_src}/app/backend/http/reply_head.cpp
  ${_backend_src}/app/backend/http/reply_headers.cpp
  ${_backend_src}/app/backend/http/reply_reader.cpp
  ${_backend_src}/app/backend/http/transfer.cpp
  ${_backend_src}/app/backend/http/url.cpp
  ${_backend_src}/app/backend/http/url_host.cpp
  ${_backend_src}/app/backend/qf_fetch.cpp
  ${_ca_bundle_cpp})
target_link_libraries(pelmora_backend
  PUBLIC pelmora_build_config pelmora_fatal nlohmann_json::nlohmann_json Threads::Threads
         OpenSSL::SSL OpenSSL::Crypto
  PRIVATE PkgConfig::CURL PkgConfig::ZLIB PkgConfig::IDN2)
# curl.h and zlib.h appear in a few private headers of the exchange.
target_include_directories(pelmora_backend PRIVATE ${CURL_INCLUDE_DIRS} ${ZLIB_INCLUDE_DIRS})

if(PELMORA_BUILD_TESTS)
  set(_backend_tests ${PELMORA_NATIVE_DIR}/tests/backend)
  add_executable(pelmora_backend_tests
    ${_backend_tests}/loopback_server.cpp
    ${_backend_tests}/test_ca.cpp
    ${_backend_tests}/gzip_text.cpp
    ${_backend_tests}/invoke_args_test.cpp
    ${_backend_tests}/fetch_json_test.cpp
    ${_backend_tests}/runtime_test.cpp
    ${_backend_tests}/qf_fetch_test.cpp
    ${_backend_tests}/exchange_request_test.cpp
    ${_backend_tests}/exchange_reply_test.cpp
    ${_backend_tests}/exchange_tls_test.cpp
    ${_backend_tests}/exchange_wire_test.cpp
    ${_backend_tests}/http/reply_decoding_test.cpp
    ${_backend_tests}/http/headers_test.cpp
    ${_backend_tests}/http/redirect_test.cpp
    ${_backend_tests}/http/url_test.cpp
    ${_backend_tests}/in_flight_test.cpp)
  target_link_libraries(pelmora_backend_tests PRIVATE pelmora_backend PkgConfig::CURL
                        PkgConfig::ZLIB PkgConfig::GIO GTest::gtest_main)
  target_include_directories(pelmora_backend_tests PRIVATE ${_backend_tests})
  pelmora_add_gtest(pelmora_backend_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

  include(backend_fuzz)
endif()

# The relay benchmark (not a test): bench/backend_relay.
add_executable(pelmora_backend_bench ${PELMORA_NATIVE_DIR}/../../bench/backend_relay.cpp
                                     ${PELMORA_NATIVE_DIR}/tests/backend/loopback_server.cpp)
target_link_libraries(pelmora_backend_bench PRIVATE pelmora_backend OpenSSL::SSL)
target_include_directories(pelmora_backend_bench PRIVATE ${PELMORA_NATIVE_DIR}/tests/backend)
set_target_properties(pelmora_backend_bench PROPERTIES EXCLUDE_FROM_ALL ON)
