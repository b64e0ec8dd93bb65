add_library(pelmora_permissions STATIC ${PELMORA_NATIVE_DIR}/src/app/permissions_placeholder.cpp)
target_link_libraries(pelmora_permissions PUBLIC pelmora_build_config nlohmann_json::nlohmann_json)
