# The application context: configuration from app.config.json, the window icon from the icon
# group compiled in, the package information and the permission data.
include(app_config)

set(_src ${PELMORA_NATIVE_DIR}/src)

# The fail-fast path, shared by every area that may end the process.
add_library(pelmora_fatal STATIC ${_src}/platform/fatal.cpp)
target_link_libraries(pelmora_fatal PUBLIC pelmora_build_config)

# --- configuration header -------------------------------------------------------------------
foreach(key PRODUCT_NAME VERSION IDENTIFIER PACKAGE_NAME AUTHORS DESCRIPTION COMPANY COPYRIGHT
            FRONTEND_DIST MESSAGE_PATTERN WEBVIEW_RUNTIME)
  pelmora_cxx_literal(PELMORA_APP_${key}_CXX "${PELMORA_APP_${key}}")
endforeach()
set(PELMORA_APP_BUNDLE_ICONS_CXX "")
foreach(icon IN LISTS PELMORA_APP_BUNDLE_ICONS)
  pelmora_cxx_literal(_icon "${icon}")
  string(APPEND PELMORA_APP_BUNDLE_ICONS_CXX "\"${_icon}\", ")
endforeach()
if(PELMORA_APP_CSP_TYPE STREQUAL "NULL")
  set(PELMORA_APP_HAS_CSP false)
  set(PELMORA_APP_CSP_CXX "")
else()
  set(PELMORA_APP_HAS_CSP true)
  pelmora_config_get(_csp app content_security_policy)
  pelmora_cxx_literal(PELMORA_APP_CSP_CXX "${_csp}")
endif()
set(PELMORA_APP_WINDOW_LABELS_CXX "")
pelmora_config_array(_labels app windows)
foreach(label IN LISTS _labels)
  pelmora_cxx_literal(label "${label}")
  string(APPEND PELMORA_APP_WINDOW_LABELS_CXX "\"${label}\", ")
endforeach()
set(PELMORA_APP_FACILITIES_CXX "")
string(JSON _count LENGTH "${_pelmora_config}" app facilities)
if(_count GREATER 0)
  math(EXPR _last "${_count} - 1")
  foreach(i RANGE ${_last})
    string(JSON _name MEMBER "${_pelmora_config}" app facilities ${i})
    string(JSON _value GET "${_pelmora_config}" app facilities ${_name})
    pelmora_cxx_literal(_name "${_name}")
    pelmora_cxx_literal(_value "${_value}")
    string(APPEND PELMORA_APP_FACILITIES_CXX "{\"${_name}\", \"${_value}\"}, ")
  endforeach()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/app_config.hpp.in
               ${PELMORA_GENERATED_DIR}/pelmora/app_config.hpp @ONLY)

# --- the icon group as this platform's icon resource ----------------------------------------
set(_icon_data ${PELMORA_GENERATED_DIR}/icon_group_data.cpp)
pelmora_compile_in(${PELMORA_APP_ICON_ICO} ${_icon_data} platform/icon_group_data.hpp
                   platform::program_icon_group "Compiling in the icon group")

# Decoding and scaling through gdk-pixbuf, which needs no display.
add_library(pelmora_icon_resource STATIC
  ${_src}/platform/icon_bitmap.cpp
  ${_src}/platform/ico_directory.cpp
  ${_src}/platform/gtk/icon_resource_gdk.cpp
  ${_icon_data})
target_link_libraries(pelmora_icon_resource PUBLIC pelmora_build_config
                                            PRIVATE PkgConfig::GDK_PIXBUF)

# --- the context ----------------------------------------------------------------------------
add_library(pelmora_context STATIC
  ${_src}/app/context/app_context.cpp
  ${_src}/app/context/context_failure.cpp
  ${_src}/app/context/semver.cpp
  ${_src}/app/context/window_icon.cpp)
target_link_libraries(pelmora_context PUBLIC pelmora_build_config pelmora_embedded
                                             pelmora_permissions pelmora_icon_resource
                                             pelmora_fatal)

# --- desktop integration: what stands in for the executable's version block ---------------
include(GNUInstallDirs)
foreach(key PRODUCT_NAME COMPANY COPYRIGHT SUMMARY DESCRIPTION HOMEPAGE VERSION IDENTIFIER
            RELEASE_DATE)
  pelmora_xml_text(PELMORA_APP_${key}_XML "${PELMORA_APP_${key}}")
endforeach()
set(_desktop ${PELMORA_GENERATED_DIR}/${PELMORA_APP_IDENTIFIER}.desktop)
set(_metainfo ${PELMORA_GENERATED_DIR}/${PELMORA_APP_IDENTIFIER}.metainfo.xml)
configure_file(${PELMORA_NATIVE_DIR}/desktop/app.desktop.in ${_desktop} @ONLY)
configure_file(${PELMORA_NATIVE_DIR}/desktop/app.metainfo.xml.in ${_metainfo} @ONLY)
install(FILES ${_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 256 512)
  install(FILES ${PELMORA_NATIVE_DIR}/icons/hicolor/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PELMORA_APP_IDENTIFIER}.png)
endforeach()

if(PELMORA_BUILD_TESTS)
  add_executable(pelmora_context_tests
    ${PELMORA_NATIVE_DIR}/tests/context/semver_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/context/window_icon_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/context/icon_resource_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/context/app_context_test.cpp)
  target_include_directories(pelmora_context_tests PRIVATE ${PELMORA_NATIVE_DIR}/tests)
  target_compile_definitions(pelmora_context_tests PRIVATE
    PELMORA_TEST_ICON_ICO="${PELMORA_APP_ICON_ICO}"
    PELMORA_TEST_DESKTOP_FILE="${_desktop}"
    PELMORA_TEST_METAINFO_FILE="${_metainfo}")
  target_link_libraries(pelmora_context_tests PRIVATE pelmora_context GTest::gtest_main)
  pelmora_add_gtest(pelmora_context_tests)
endif()
