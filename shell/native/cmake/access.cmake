# Permission data: the facilities' catalogue and the main window's grant, resolved by a generator
# when the program is built, so the program only reads fixed tables at run time.
set(PELMORA_PERMISSIONS_CATALOGUE ${PELMORA_NATIVE_DIR}/tools/permissions_catalogue.json)
set(PELMORA_PERMISSIONS_GRANT ${PELMORA_NATIVE_DIR}/capabilities/main.json)
set(PELMORA_PERMISSION_TABLES ${PELMORA_GENERATED_DIR}/permission_tables.cpp)

add_executable(pelmora_permissions_gen
  ${PELMORA_NATIVE_DIR}/tools/permissions_gen.cpp
  ${PELMORA_NATIVE_DIR}/tools/permissions_read.cpp
  ${PELMORA_NATIVE_DIR}/tools/permissions_resolve.cpp
  ${PELMORA_NATIVE_DIR}/tools/permissions_emit.cpp)
target_include_directories(pelmora_permissions_gen PRIVATE ${PELMORA_NATIVE_DIR}/src)
target_link_libraries(pelmora_permissions_gen PRIVATE nlohmann_json::nlohmann_json)

add_custom_command(
  OUTPUT ${PELMORA_PERMISSION_TABLES}
  COMMAND pelmora_permissions_gen ${PELMORA_PERMISSIONS_CATALOGUE} ${PELMORA_PERMISSIONS_GRANT}
          ${PELMORA_PERMISSION_TABLES}
  DEPENDS pelmora_permissions_gen ${PELMORA_PERMISSIONS_CATALOGUE} ${PELMORA_PERMISSIONS_GRANT}
  COMMENT "Resolving the permission set of the main window"
  VERBATIM)

add_library(pelmora_permissions STATIC
  ${PELMORA_NATIVE_DIR}/src/app/access/permissions_glob.cpp
  ${PELMORA_PERMISSION_TABLES})
target_link_libraries(pelmora_permissions PUBLIC pelmora_build_config nlohmann_json::nlohmann_json)

# Permission check, facilities, address parsing, the navigation guard and their GTK pieces.
set(PELMORA_FACILITY_SOURCES
  src/platform/acl.cpp
  src/platform/parsed_url.cpp
  src/app/access/navigation_guard.cpp
  src/platform/facilities/facility_answers.cpp
  src/platform/facilities/query_facility.cpp
  src/platform/facilities/window_queries.cpp
  src/platform/facilities/webview_queries.cpp
  src/platform/gtk/default_handler.cpp
  src/platform/gtk/window_info_gtk.cpp
  src/platform/gtk/load_failure.cpp
  src/app/access/navigation_guard_app.cpp
  src/platform/link_opener.cpp
  src/platform/standard_facilities.cpp
  src/platform/facilities/app_queries.cpp)
list(TRANSFORM PELMORA_FACILITY_SOURCES PREPEND ${PELMORA_NATIVE_DIR}/)
add_library(pelmora_facilities STATIC ${PELMORA_FACILITY_SOURCES})
target_link_libraries(pelmora_facilities
  PUBLIC pelmora_permissions pelmora_context PkgConfig::GTK3 PkgConfig::WEBKIT PkgConfig::GIO)
target_compile_definitions(pelmora_facilities PRIVATE PELMORA_SHELL_VERSION="${PROJECT_VERSION}")

# The page scripts come from an area set up after this file.
function(pelmora_link_facility_neighbours)
  if(TARGET pelmora_page_scripts)
    target_link_libraries(pelmora_facilities PUBLIC pelmora_page_scripts)
    target_compile_definitions(pelmora_facilities PRIVATE PELMORA_HAVE_PAGE_SCRIPTS=1)
  endif()
endfunction()
cmake_language(DEFER CALL pelmora_link_facility_neighbours)

if(PELMORA_BUILD_TESTS)
  set(PELMORA_ACCESS_TEST_SOURCES
    tests/access/navigation_guard_test.cpp
    tests/access/parsed_url_test.cpp
    tests/access/permission_data_test.cpp
    tests/access/permission_resolve_test.cpp
    tests/access/acl_test.cpp
    tests/access/default_handler_test.cpp
    tools/permissions_read.cpp
    tools/permissions_resolve.cpp
    tests/access/link_opener_scope_test.cpp
    tests/access/link_opener_calls_test.cpp
    tests/access/standard_facilities_test.cpp)
  list(TRANSFORM PELMORA_ACCESS_TEST_SOURCES PREPEND ${PELMORA_NATIVE_DIR}/)
  add_executable(pelmora_access_tests ${PELMORA_ACCESS_TEST_SOURCES})
  target_include_directories(pelmora_access_tests PRIVATE ${PELMORA_NATIVE_DIR}/tools)
  target_link_libraries(pelmora_access_tests PRIVATE pelmora_facilities GTest::gtest_main)
  pelmora_add_gtest(pelmora_access_tests)
endif()
