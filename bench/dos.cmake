# The DOS layer's path resolution beside a plain stat of the host path.
add_executable(bench_dos_paths ${CMAKE_CURRENT_LIST_DIR}/dos_paths_bench.cc)
target_link_libraries(bench_dos_paths PRIVATE caldern_platform benchmark::benchmark)
