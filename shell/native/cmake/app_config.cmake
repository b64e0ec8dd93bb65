# Reads the application configuration (app.config.json) once, at configure time, for the
# embedded files, the application context and the desktop files. Included by the files that
# need it; reading twice is harmless.
include_guard(GLOBAL)

set(PELMORA_APP_CONFIG ${PELMORA_NATIVE_DIR}/app.config.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PELMORA_APP_CONFIG})
file(READ ${PELMORA_APP_CONFIG} _pelmora_config)

# pelmora_config_get(VAR key...) : a member's text; fails the configuration when it is missing.
function(pelmora_config_get var)
  string(JSON value ERROR_VARIABLE error GET "${_pelmora_config}" ${ARGN})
  if(error)
    message(FATAL_ERROR "app.config.json: ${error}")
  endif()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# pelmora_config_array(VAR key...) : the elements of an array as a list.
function(pelmora_config_array var)
  string(JSON count LENGTH "${_pelmora_config}" ${ARGN})
  set(elements "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON element GET "${_pelmora_config}" ${ARGN} ${i})
      list(APPEND elements "${element}")
    endforeach()
  endif()
  set(${var} "${elements}" PARENT_SCOPE)
endfunction()

# pelmora_cxx_literal(VAR text) : the text as the inside of a C++ string literal.
function(pelmora_cxx_literal var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# pelmora_xml_text(VAR text) : the text escaped for XML character data and attributes.
function(pelmora_xml_text var text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

foreach(key product_name version identifier package_name authors description company copyright
            summary homepage)
  string(TOUPPER ${key} upper)
  pelmora_config_get(PELMORA_APP_${upper} identity ${key})
endforeach()
pelmora_config_get(PELMORA_APP_FRONTEND_DIST build frontend_dist)
pelmora_config_get(PELMORA_APP_DESKTOP_CATEGORIES linux desktop_categories)
pelmora_config_get(PELMORA_APP_RELEASE_DATE linux release_date)

cmake_path(ABSOLUTE_PATH PELMORA_APP_FRONTEND_DIST BASE_DIRECTORY ${PELMORA_NATIVE_DIR}
           NORMALIZE OUTPUT_VARIABLE PELMORA_APP_FRONTEND_DIR)
string(REGEX REPLACE "/$" "" PELMORA_APP_FRONTEND_DIR "${PELMORA_APP_FRONTEND_DIR}")

pelmora_config_array(PELMORA_APP_BUNDLE_ICONS build bundle_icons)
list(GET PELMORA_APP_BUNDLE_ICONS 0 PELMORA_APP_ICON_ICO)
cmake_path(ABSOLUTE_PATH PELMORA_APP_ICON_ICO BASE_DIRECTORY ${PELMORA_NATIVE_DIR} NORMALIZE)

# The app-section settings, checked here so that a wrong value stops the configuration.
string(JSON PELMORA_APP_CSP_TYPE TYPE "${_pelmora_config}" app content_security_policy)
foreach(flag freeze_prototype global_api)
  string(TOUPPER ${flag} upper)
  pelmora_config_get(_value app ${flag})
  if(_value STREQUAL "ON")
    set(PELMORA_APP_${upper} true)
  elseif(_value STREQUAL "OFF")
    set(PELMORA_APP_${upper} false)
  else()
    message(FATAL_ERROR "app.config.json: app.${flag} must be true or false")
  endif()
endforeach()
pelmora_config_get(PELMORA_APP_MESSAGE_PATTERN app message_pattern)
if(NOT PELMORA_APP_MESSAGE_PATTERN MATCHES "^(direct|isolation)$")
  message(FATAL_ERROR "app.config.json: app.message_pattern must be direct or isolation")
endif()
pelmora_config_get(PELMORA_APP_WEBVIEW_RUNTIME app webview_runtime)
if(NOT PELMORA_APP_WEBVIEW_RUNTIME STREQUAL "installed")
  message(FATAL_ERROR "app.config.json: only the installed web view runtime is supported")
endif()
if(NOT PELMORA_APP_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+([-+].*)?$")
  message(FATAL_ERROR "app.config.json: identity.version must be a semantic version")
endif()
if(NOT PELMORA_APP_IDENTIFIER MATCHES "^[A-Za-z][A-Za-z0-9-]*(\\.[A-Za-z][A-Za-z0-9-]*)+$")
  message(FATAL_ERROR "app.config.json: identity.identifier must be a reverse domain name")
endif()
