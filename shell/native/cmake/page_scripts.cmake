# The page scripts are plain JavaScript in src/app/page_scripts. They are compiled into the
# program as text; the integration script's backend origin comes from the same cache variable
# as the native BACKEND_ORIGIN, so the two cannot drift apart.
set(PELMORA_PAGE_SCRIPTS_DIR ${PELMORA_NATIVE_DIR}/src/app/page_scripts)
set(PELMORA_PAGE_INTEGRATION_JS ${PELMORA_PAGE_SCRIPTS_DIR}/page_integration.js)
set(PELMORA_LINK_OPENER_JS ${PELMORA_PAGE_SCRIPTS_DIR}/link_opener.js)
set(PELMORA_PAGE_SCRIPTS_OUT ${PELMORA_GENERATED_DIR}/page_scripts)

# Editing a script re-runs this step at the next build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PELMORA_PAGE_INTEGRATION_JS} ${PELMORA_LINK_OPENER_JS})

# Reads a script, fills in the backend origin and keeps the result (also as a file, for
# inspection and for tests of the built text) in OUT_VAR.
function(pelmora_load_page_script path out_var)
  file(READ ${path} text)
  string(REPLACE "@PELMORA_BACKEND_ORIGIN@" "${PELMORA_BACKEND_ORIGIN}" text "${text}")
  # The text goes into a C++ raw string literal; its closing sequence must not occur in it.
  string(FIND "${text}" ")pelmora_js\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} contains the raw-string delimiter )pelmora_js\"")
  endif()
  get_filename_component(name ${path} NAME)
  file(CONFIGURE OUTPUT ${PELMORA_PAGE_SCRIPTS_OUT}/${name} CONTENT "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

pelmora_load_page_script(${PELMORA_PAGE_INTEGRATION_JS} PELMORA_PAGE_INTEGRATION_TEXT)
pelmora_load_page_script(${PELMORA_LINK_OPENER_JS} PELMORA_LINK_OPENER_TEXT)

file(CONFIGURE OUTPUT ${PELMORA_GENERATED_DIR}/pelmora/page_scripts.hpp @ONLY CONTENT [==[
#pragma once
// Generated from the page scripts beside the native host; edit those instead.
#include <string_view>

namespace pelmora {

// Run in the main frame at the creation of every document of the main window.
std::string_view page_integration_script();

// The link-opening facility's own page script.
std::string_view link_opener_script();

}  // namespace pelmora
]==])

file(CONFIGURE OUTPUT ${PELMORA_PAGE_SCRIPTS_OUT}/page_scripts.cpp @ONLY CONTENT [==[
// Generated from the page scripts beside the native host; edit those instead.
#include "pelmora/page_scripts.hpp"

namespace pelmora {
namespace {

constexpr std::string_view kPageIntegration = R"pelmora_js(@PELMORA_PAGE_INTEGRATION_TEXT@)pelmora_js";
constexpr std::string_view kLinkOpener = R"pelmora_js(@PELMORA_LINK_OPENER_TEXT@)pelmora_js";

}  // namespace

std::string_view page_integration_script() { return kPageIntegration; }
std::string_view link_opener_script() { return kLinkOpener; }

}  // namespace pelmora
]==])

add_library(pelmora_page_scripts STATIC ${PELMORA_PAGE_SCRIPTS_OUT}/page_scripts.cpp)
target_link_libraries(pelmora_page_scripts PUBLIC pelmora_build_config)

if(PELMORA_BUILD_TESTS)
  add_executable(pelmora_page_scripts_tests ${PELMORA_NATIVE_DIR}/tests/page_scripts/page_scripts_test.cpp)
  target_compile_definitions(pelmora_page_scripts_tests
                             PRIVATE PELMORA_PAGE_SCRIPTS_SOURCE_DIR="${PELMORA_PAGE_SCRIPTS_DIR}")
  target_link_libraries(pelmora_page_scripts_tests PRIVATE pelmora_page_scripts GTest::gtest_main)
  pelmora_add_gtest(pelmora_page_scripts_tests)
endif()
