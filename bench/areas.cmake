# caldern-areas check on 1,000 and 10,000 areas: linear per area, and
# beside find and wc -l over the same directories and lists.
add_executable(bench_areas_figures ${CMAKE_CURRENT_LIST_DIR}/areas_figures.cc)
target_link_libraries(bench_areas_figures PRIVATE caldern_areas caldern_bench_tools)
# The description of 1,000 ZIP files beside bsdtar, and adopt of 10,000
# files beside find and wc -l.
add_executable(bench_archive_figures ${CMAKE_CURRENT_LIST_DIR}/archive_figures.cc)
target_link_libraries(bench_archive_figures PRIVATE caldern_areas caldern_bench_tools)
