# Fuzz targets for every reader of outside bytes. Each tests/fuzz/NAME_fuzz.cc
# defines LLVMFuzzerTestOneInput and checks properties of what the reader
# makes of its input (aborting when one fails).
#
# Ordinary builds link each target with corpus_driver.cc, and the test
# fuzz_NAME runs it over its committed seed corpus tests/fuzz/corpus/NAME/,
# so an input a fuzzing run found once stays found. With -DCALDERN_FUZZ=ON
# (clang++, see scripts/run-fuzz) the targets link with libFuzzer instead.

set(fuzz_dir ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)

add_library(caldern_fuzz_support STATIC ${fuzz_dir}/fuzz_support.cc)
target_link_libraries(caldern_fuzz_support PUBLIC caldern_platform)
add_custom_target(caldern_fuzz_targets)

# caldern_fuzz_target(NAME libraries...): the target of tests/fuzz/NAME_fuzz.cc.
function(caldern_fuzz_target name)
  set(source ${fuzz_dir}/${name}_fuzz.cc)
  add_executable(fuzz_${name} ${source})
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN} caldern_fuzz_support)
  add_dependencies(caldern_fuzz_targets fuzz_${name})
  if(CALDERN_FUZZ)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(fuzz_${name} PRIVATE ${fuzz_dir}/corpus_driver.cc)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} ${fuzz_dir}/corpus/${name})
    set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# Each target with what it reads through.
caldern_fuzz_target(whole_number caldern_toolkit)
caldern_fuzz_target(cp437 caldern_platform)
caldern_fuzz_target(line_input caldern_platform)
caldern_fuzz_target(text_reader caldern_platform)
caldern_fuzz_target(text_scan caldern_platform)
caldern_fuzz_target(dos_path caldern_platform)
caldern_fuzz_target(key_decoder caldern_toolkit caldern_platform)
caldern_fuzz_target(parameter_file caldern_settings)
caldern_fuzz_target(description caldern_fileareas)
caldern_fuzz_target(area_lookup caldern_fileareas)
caldern_fuzz_target(comspec_split caldern_comspec)
caldern_fuzz_target(archive_description caldern_areas)
