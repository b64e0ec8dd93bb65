# The fail-fast path, shared by every area that may end the process.
add_library(pelmora_fatal STATIC ${PELMORA_NATIVE_DIR}/src/platform/fatal.cpp)
target_link_libraries(pelmora_fatal PUBLIC pelmora_build_config)
