# The main menu in a pseudo-terminal beside whiptail and dialog: bytes
# (bench_terminal_figures), time, memory and instructions
# (bench_menu_figures), the import and the download as the sysop types them
# (bench_e2e_figures), and the probe build of CALDERN that marks off the
# handling of each key for them; they drive the terminal through the test
# suite's pseudo-terminal session, so they need the tests built too.
if(CALDERN_TESTS)
  add_executable(menu_key_probe ${CMAKE_CURRENT_LIST_DIR}/menu_key_probe.cc)
  target_link_libraries(menu_key_probe PRIVATE caldern_shell)
  # Linked as the program is, so that what it counts is the program's.
  if(CALDERN_LINK_STATIC)
    target_link_options(menu_key_probe PRIVATE -static -Wl,--gc-sections)
  endif()

  add_library(caldern_bench_menu STATIC ${CMAKE_CURRENT_LIST_DIR}/pty_menu.cc)
  target_link_libraries(caldern_bench_menu PUBLIC caldern_test_support caldern_bench_tools)

  foreach(figures terminal_figures menu_figures e2e_figures)
    add_executable(bench_${figures} ${CMAKE_CURRENT_LIST_DIR}/${figures}.cc)
    target_link_libraries(bench_${figures} PRIVATE caldern_bench_menu caldern_platform)
    target_compile_definitions(bench_${figures} PRIVATE
                               CALDERN_PROGRAM="$<TARGET_FILE:caldern>"
                               MENU_KEY_PROBE="$<TARGET_FILE:menu_key_probe>")
    add_dependencies(bench_${figures} caldern menu_key_probe)
  endforeach()
  # The end-to-end tests' session header names the build's programs.
  target_compile_definitions(bench_e2e_figures PRIVATE
                             CALDERN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endif()
