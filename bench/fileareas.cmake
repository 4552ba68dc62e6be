# The file-area tools' benchmarks: ScanTree and CopyFile, beside find and cp
# (the reference runs are in the program), and the import's loop over 400
# lists, a figure to know.
add_executable(bench_fileareas ${CMAKE_CURRENT_LIST_DIR}/fileareas_bench.cc)
target_link_libraries(bench_fileareas PRIVATE caldern_fileareas caldern_bench_tools
                      benchmark::benchmark)

# The import's areas on 1,000 and 10,000: linear per area, system calls.
add_executable(bench_import_figures ${CMAKE_CURRENT_LIST_DIR}/import_figures.cc)
target_link_libraries(bench_import_figures PRIVATE caldern_fileareas caldern_bench_tools)

# The scan on a disc of ten files per directory, beside find and a lean walk.
add_executable(bench_scan ${CMAKE_CURRENT_LIST_DIR}/scan_bench.cc)
target_link_libraries(bench_scan PRIVATE caldern_fileareas caldern_bench_tools
                      benchmark::benchmark)

# The upload's look-up on 1,000 to 1,000,000 areas beside grep.
add_executable(bench_lookup_figures ${CMAKE_CURRENT_LIST_DIR}/lookup_figures.cc)
target_link_libraries(bench_lookup_figures PRIVATE caldern_fileareas caldern_bench_tools)
