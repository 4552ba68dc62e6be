# The tiny DOS programs of the DOSBox tests, assembled with nasm into .COM
# images under build/tests/dos/. Without nasm the tests that need them skip.
find_program(CALDERN_NASM nasm)
set(dos_program_dir ${CMAKE_BINARY_DIR}/tests/dos)
file(GLOB dos_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/comspec/dos/*.asm)
set(dos_images)
if(CALDERN_NASM)
  foreach(source ${dos_sources})
    get_filename_component(name ${source} NAME_WE)
    string(TOUPPER ${name} image_name)
    set(image ${dos_program_dir}/${image_name}.COM)
    add_custom_command(OUTPUT ${image}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dos_program_dir}
      COMMAND ${CALDERN_NASM} -f bin -o ${image} ${source}
      DEPENDS ${source}
      COMMENT "Assembling DOS test program ${image_name}.COM")
    list(APPEND dos_images ${image})
  endforeach()
endif()
add_custom_target(caldern_dos_programs ALL DEPENDS ${dos_images})

foreach(dir comspec e2e)
  add_dependencies(test_${dir} caldern_dos_programs)
  target_compile_definitions(test_${dir} PRIVATE CALDERN_DOS_PROGRAMS="${dos_program_dir}")
endforeach()
