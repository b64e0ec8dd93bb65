# A libFuzzer target over qf_fetch's argument reading, header-line checks, reply parsing and
# addresses, built with clang beside the main build and run for a bounded time as a test. Needs a
# clang whose C++23 mode can use the standard library's std::expected; without one the target is
# skipped.
set(_fuzz_sources
  ${PELMORA_NATIVE_DIR}/fuzz/fuzz_fetch_arguments.cpp
  ${PELMORA_NATIVE_DIR}/src/platform/invoke_args.cpp
  ${PELMORA_NATIVE_DIR}/src/app/backend/fetch_request.cpp
  ${PELMORA_NATIVE_DIR}/src/app/backend/http/chunked.cpp
  ${PELMORA_NATIVE_DIR}/src/app/backend/http/header_lines.cpp
  ${PELMORA_NATIVE_DIR}/src/app/backend/http/reply_head.cpp
  ${PELMORA_NATIVE_DIR}/src/app/backend/http/reply_headers.cpp
  ${PELMORA_NATIVE_DIR}/src/app/backend/http/url.cpp
  ${PELMORA_NATIVE_DIR}/src/app/backend/http/url_host.cpp)
# clang releases before 19 announce an older concepts level, which hides libstdc++'s
# std::expected although they compile it fine.
set(_fuzz_flags -std=c++2b -Wno-builtin-macro-redefined -Wno-macro-redefined -D__cpp_concepts=202002L -O1 -g
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

if(NOT DEFINED PELMORA_FUZZ_CXX)
  set(_probe ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe.cpp)
  file(WRITE ${_probe} "#include <expected>\n#include <cstdint>\n#include <cstddef>\n"
       "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t n) {\n"
       "  std::expected<int, int> e = static_cast<int>(n); return e ? 0 : 1; }\n")
  foreach(_candidate clang++-19 clang++-18 clang++-17 clang++-16 clang++)
    find_program(_clang_path ${_candidate})
    if(_clang_path)
      execute_process(COMMAND ${_clang_path} ${_fuzz_flags} ${_probe} -o ${_probe}.out
                      RESULT_VARIABLE _probe_result OUTPUT_QUIET ERROR_QUIET)
      if(_probe_result EQUAL 0)
        set(PELMORA_FUZZ_CXX ${_clang_path} CACHE FILEPATH "clang++ used for the fuzz target")
        break()
      endif()
    endif()
    unset(_clang_path CACHE)
  endforeach()
endif()

if(NOT PELMORA_FUZZ_CXX)
  message(STATUS "No clang with libFuzzer and C++23 found: the qf_fetch fuzz target is skipped")
  return()
endif()

set(_fuzz_bin ${CMAKE_CURRENT_BINARY_DIR}/fuzz_fetch_arguments)
add_custom_command(
  OUTPUT ${_fuzz_bin}
  COMMAND ${PELMORA_FUZZ_CXX} ${_fuzz_flags} -I${PELMORA_NATIVE_DIR}/src -I${PELMORA_GENERATED_DIR}
          ${_fuzz_sources} -lidn2 -o ${_fuzz_bin}
  DEPENDS ${_fuzz_sources} ${PELMORA_GENERATED_DIR}/pelmora/build_config.hpp
  COMMENT "Building the qf_fetch fuzz target with ${PELMORA_FUZZ_CXX}"
  VERBATIM)
add_custom_target(pelmora_fuzz_fetch_arguments ALL DEPENDS ${_fuzz_bin})

# New inputs go to the build tree's corpus; the seeds in the source tree are only read.
set(_fuzz_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus)
file(MAKE_DIRECTORY ${_fuzz_corpus})
add_test(NAME backend_fuzz_fetch_arguments
         COMMAND ${_fuzz_bin} -max_total_time=25 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 ${_fuzz_corpus} ${PELMORA_NATIVE_DIR}/fuzz/seeds)
set_tests_properties(backend_fuzz_fetch_arguments PROPERTIES TIMEOUT 120)
