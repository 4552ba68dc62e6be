# The file-area tools' benchmarks: ScanTree, FindAreaDirectory and CopyFile,
# each beside find, grep and cp (the reference runs are in the program), and
# the import's loop over 400 lists, a figure to know.
add_executable(bench_fileareas ${CMAKE_CURRENT_LIST_DIR}/fileareas_bench.cc)
target_link_libraries(bench_fileareas PRIVATE caldern_shell caldern_fileareas
                      benchmark::benchmark)
