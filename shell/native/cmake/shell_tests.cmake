# Native tests of the shell: the portable layer without a display, and the start-up's fatal
# paths in real child processes.
add_executable(pelmora_shell_tests
    ${PELMORA_NATIVE_DIR}/tests/shell/command_bridge_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/shell/data_dir_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/shell/startup_failure_test.cpp
    ${PELMORA_NATIVE_DIR}/tests/shell/child_process.cpp)
target_link_libraries(pelmora_shell_tests PRIVATE pelmora_shell GTest::gtest_main)
target_compile_definitions(pelmora_shell_tests PRIVATE
    PELMORA_SEAMS_BINARY="$<TARGET_FILE:pelmora-publish-seams>")
add_dependencies(pelmora_shell_tests pelmora-publish-seams)
gtest_discover_tests(pelmora_shell_tests DISCOVERY_TIMEOUT 30)
