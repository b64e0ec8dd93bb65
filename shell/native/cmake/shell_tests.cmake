# Native tests of the shell: the portable layer without a display, the GPU question for device
# lists and asked of the machine itself, and the start-up's fatal paths in real child processes.
add_executable(pelmora_shell_tests
    ${PELMORA_NATIVE_DIR}/tests/shell/command_bridge_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/shell/data_dir_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/shell/software_rendering_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/shell/startup_failure_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/shell/child_process.cpp)
target_link_libraries(pelmora_shell_tests PRIVATE pelmora_shell GTest::gtest_main)
target_compile_definitions(pelmora_shell_tests PRIVATE
    PELMORA_SEAMS_BINARY="$<TARGET_FILE:pelmora-publish-seams>")
add_dependencies(pelmora_shell_tests pelmora-publish-seams)
pelmora_add_gtest(pelmora_shell_tests DISCOVERY_TIMEOUT 30)

# A drag source for the end-to-end test of drops from outside the program.
add_executable(pelmora_drag_source ${PELMORA_NATIVE_DIR}/tests/shell/drag_source.cpp)
target_link_libraries(pelmora_drag_source PRIVATE PkgConfig::GTK3)
set_target_properties(pelmora_drag_source PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# The engine's floor: a bare WebKitGTK window, for the start-up benchmark and as the control of
# the file-drop test.
add_executable(pelmora_minimal_host ${PELMORA_NATIVE_DIR}/../../bench/startup_host.cpp)
target_link_libraries(pelmora_minimal_host PRIVATE PkgConfig::GTK3 PkgConfig::WEBKIT)
set_target_properties(pelmora_minimal_host PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
