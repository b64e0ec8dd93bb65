add_library(pelmora_permissions STATIC ${PELMORA_NATIVE_DIR}/src/app/permissions_placeholder.cpp)
target_link_libraries(pelmora_permissions PUBLIC pelmora_build_config nlohmann_json::nlohmann_json)

# Permission check, facilities, address parsing and the navigation guard.
add_library(pelmora_facilities STATIC ${PELMORA_NATIVE_DIR}/src/platform/facilities_placeholder.cpp)
target_link_libraries(pelmora_facilities PUBLIC pelmora_permissions)
