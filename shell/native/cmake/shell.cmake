# The desktop shell: the platform layer (GTK/WebKitGTK), start-up, the main window and the
# executable pelmora-publish.

pkg_get_variable(PELMORA_WEBKIT_LIBDIR webkit2gtk-4.1 libdir)

set(PELMORA_SHELL_SOURCES
    ${PELMORA_NATIVE_DIR}/src/platform/app_handle.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/builder.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/command_bridge.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/data_dir.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/egl_device_report.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/window_builder.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/automation.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/bridge.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/caller_origin.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/desktop.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/egl_device_query.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/engine_environment.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/engine_lookup.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/file_drop.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/missing_engine_dialog.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/navigation_policy.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/scheme_handler.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/web_context.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/window.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/window_icon.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/x11_frame_pacing.cpp
    ${PELMORA_NATIVE_DIR}/src/platform/gtk/x11_shared_memory.cpp
    ${PELMORA_NATIVE_DIR}/src/app/shell/main_window.cpp
    ${PELMORA_NATIVE_DIR}/src/app/shell/run_app.cpp)

# The program's whole shell as a library, so that the test variant differs only in its seams.
function(pelmora_add_shell_library name)
  add_library(${name} STATIC ${PELMORA_SHELL_SOURCES})
  target_compile_definitions(${name} PRIVATE
                             PELMORA_WEBKIT_HELPER_DIR="${PELMORA_WEBKIT_LIBDIR}/webkit2gtk-4.1")
  target_link_libraries(${name} PUBLIC
      pelmora_build_config pelmora_context pelmora_embedded pelmora_facilities
      pelmora_page_scripts pelmora_backend pelmora_fatal
      PkgConfig::GTK3 PkgConfig::WEBKIT PkgConfig::GIO PkgConfig::GDK_PIXBUF PkgConfig::EGL
      PkgConfig::XEXT
      nlohmann_json::nlohmann_json Threads::Threads)
endfunction()

pelmora_add_shell_library(pelmora_shell)

add_executable(pelmora-publish ${PELMORA_NATIVE_DIR}/src/main.cpp)
target_link_libraries(pelmora-publish PRIVATE pelmora_shell)
# At build/shell/native/pelmora-publish, where scripts/run.sh starts it.
set_target_properties(pelmora-publish PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

include(GNUInstallDirs)
install(TARGETS pelmora-publish RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(PELMORA_BUILD_TESTS)
  # The same program with the start-up failures the tests ask for (PELMORA_TEST_FAIL).
  pelmora_add_shell_library(pelmora_shell_seams)
  target_compile_definitions(pelmora_shell_seams PUBLIC PELMORA_TEST_SEAMS=1)
  add_executable(pelmora-publish-seams ${PELMORA_NATIVE_DIR}/src/main.cpp)
  target_link_libraries(pelmora-publish-seams PRIVATE pelmora_shell_seams)
  set_target_properties(pelmora-publish-seams PROPERTIES
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

  include(${CMAKE_CURRENT_LIST_DIR}/shell_tests.cmake)
endif()
