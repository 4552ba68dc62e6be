# The stand-in command interpreter of the launcher's scenario tests.
add_executable(caldern_record_start ${CMAKE_CURRENT_SOURCE_DIR}/shell/recorder/record_start.cc)
set_target_properties(caldern_record_start PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
add_dependencies(test_shell caldern_record_start)
target_compile_definitions(test_shell PRIVATE
  CALDERN_RECORD_START="$<TARGET_FILE:caldern_record_start>")
