# The terminal backend's own probe program for its end-to-end tests.
add_executable(terminal_probe ${CMAKE_CURRENT_SOURCE_DIR}/e2e/terminal_probe.cc)
target_link_libraries(terminal_probe PRIVATE caldern_platform)
set_target_properties(terminal_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                      ${CMAKE_BINARY_DIR}/tests/e2e)
add_dependencies(test_e2e terminal_probe)
target_compile_definitions(test_e2e PRIVATE
  TERMINAL_PROBE="${CMAKE_BINARY_DIR}/tests/e2e/terminal_probe")
