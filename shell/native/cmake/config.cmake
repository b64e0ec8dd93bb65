# Build-time configuration shared by the native code (and, through the same cache
# variable, by the integration script).
if(NOT PELMORA_BACKEND_ORIGIN MATCHES "^https://[a-z0-9.-]+$")
  message(FATAL_ERROR "PELMORA_BACKEND_ORIGIN must be https:// and a host, no port or slash")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_config.hpp.in
               ${PELMORA_GENERATED_DIR}/pelmora/build_config.hpp @ONLY)
add_library(pelmora_build_config INTERFACE)
target_include_directories(pelmora_build_config INTERFACE ${PELMORA_GENERATED_DIR}
                                                          ${PELMORA_NATIVE_DIR}/src)
if(PELMORA_WEBDRIVER)
  target_compile_definitions(pelmora_build_config INTERFACE PELMORA_WEBDRIVER=1)
endif()
