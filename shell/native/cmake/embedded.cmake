# The web content below the front-end folder, compressed into the program with its index.
include(app_config)

set(_src ${PELMORA_NATIVE_DIR}/src)

# The perfect hash and the compressor, shared by the build-time generator and the program.
add_library(pelmora_perfect_hash STATIC ${_src}/app/embedded/perfect_hash.cpp)
target_include_directories(pelmora_perfect_hash PUBLIC ${_src})
add_library(pelmora_brotli_encode STATIC ${_src}/app/embedded/brotli_encode.cpp)
target_include_directories(pelmora_brotli_encode PUBLIC ${_src})
target_link_libraries(pelmora_brotli_encode PUBLIC PkgConfig::BROTLI_ENC)

add_executable(pelmora_embed_files ${PELMORA_NATIVE_DIR}/tools/embed_files.cpp
                                   ${PELMORA_NATIVE_DIR}/tools/embed_literal.cpp)
target_link_libraries(pelmora_embed_files PRIVATE pelmora_perfect_hash pelmora_brotli_encode)
add_executable(pelmora_embed_blob ${PELMORA_NATIVE_DIR}/tools/embed_blob.cpp
                                  ${PELMORA_NATIVE_DIR}/tools/embed_literal.cpp)

# pelmora_compile_in(INPUT OUTPUT HEADER FUNCTION COMMENT) : OUTPUT defines
# `std::string_view pelmora::FUNCTION()`, declared in HEADER, returning the bytes of INPUT.
function(pelmora_compile_in input output header function comment)
  add_custom_command(
    OUTPUT ${output}
    COMMAND pelmora_embed_blob ${input} ${output} ${header} ${function}
    DEPENDS pelmora_embed_blob ${input}
    COMMENT "${comment}"
    VERBATIM)
  # The bytes are one long string literal.
  set_source_files_properties(${output} PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)
endfunction()

# Every file below the folder; CONFIGURE_DEPENDS re-globs on each build, so a file added there
# is embedded by the next build without touching this file.
file(GLOB_RECURSE PELMORA_EMBEDDED_SOURCES CONFIGURE_DEPENDS LIST_DIRECTORIES false
     RELATIVE ${PELMORA_APP_FRONTEND_DIR} ${PELMORA_APP_FRONTEND_DIR}/*)
list(SORT PELMORA_EMBEDDED_SOURCES)
set(_list ${PELMORA_GENERATED_DIR}/embedded_files.list)
string(REPLACE ";" "\n" _list_text "${PELMORA_EMBEDDED_SOURCES}")
# Rewritten only when the list changes, so that the set is regenerated only when it must be.
file(WRITE ${_list}.new "${_list_text}\n")
configure_file(${_list}.new ${_list} COPYONLY)
list(TRANSFORM PELMORA_EMBEDDED_SOURCES PREPEND ${PELMORA_APP_FRONTEND_DIR}/
     OUTPUT_VARIABLE _embedded_inputs)

set(_data ${PELMORA_GENERATED_DIR}/embedded_files_data.cpp)
add_custom_command(
  OUTPUT ${_data}
  COMMAND pelmora_embed_files ${_list} ${PELMORA_APP_FRONTEND_DIR} ${_data}
  DEPENDS pelmora_embed_files ${_list} ${_embedded_inputs}
  COMMENT "Compressing the web content into the program"
  VERBATIM)
# The compressed files are single long string literals.
set_source_files_properties(${_data} PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)

add_library(pelmora_embedded STATIC
  ${_src}/app/embedded/embedded_files.cpp
  ${_src}/app/embedded/brotli_decode.cpp
  ${_src}/app/embedded/request_path.cpp
  ${_src}/app/embedded/file_signature.cpp
  ${_src}/app/embedded/content_type.cpp
  ${_src}/app/embedded/asset_server.cpp
  ${_data})
target_link_libraries(pelmora_embedded PUBLIC pelmora_build_config pelmora_perfect_hash
                                              PkgConfig::BROTLI_DEC)

if(PELMORA_BUILD_TESTS)
  add_executable(pelmora_embedded_tests
    ${PELMORA_NATIVE_DIR}/tests/embedded/test_set_builder.cpp
    ${PELMORA_NATIVE_DIR}/tests/embedded/perfect_hash_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/embedded/embedded_files_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/embedded/request_path_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/embedded/content_type_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/embedded/asset_server_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/embedded/dist_content_test.cpp)
  target_include_directories(pelmora_embedded_tests PRIVATE ${PELMORA_NATIVE_DIR}/tests)
  target_compile_definitions(pelmora_embedded_tests PRIVATE
    PELMORA_TEST_DIST_DIR="${PELMORA_APP_FRONTEND_DIR}")
  target_link_libraries(pelmora_embedded_tests PRIVATE pelmora_embedded pelmora_brotli_encode
                                                       nlohmann_json::nlohmann_json GTest::gtest_main)
  pelmora_add_gtest(pelmora_embedded_tests)
endif()

# Per-file cost of answering a request; built with the program, run by hand.
add_executable(pelmora_bench_assets ${PELMORA_NATIVE_DIR}/../../bench/asset_answer_bench.cpp)
target_link_libraries(pelmora_bench_assets PRIVATE pelmora_embedded)
