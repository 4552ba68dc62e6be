# A Debian package of the programs and their manual pages:
#   cmake --build build && (cd build && cpack -G DEB)
# The shared-library dependencies come from dpkg-shlibdeps; DOSBox, which
# caldern-comspec runs DOS programs in, is recommended, not required.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME caldern)
set(CPACK_PACKAGE_VENDOR "Caldern")
set(CPACK_PACKAGE_CONTACT "Caldern maintainers <maintainers@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "German sysop's menu for a Maximus BBS, in a terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Caldern is the sysop's companion of a Maximus bulletin-board system: an\n\
80x25 text-mode menu that edits Maximus's control files, runs SILT, FB and\n\
MAX, imports CD-ROM file lists as file areas and copies files into and out\n\
of file areas. It ships its installer caldinst and caldern-comspec, the\n\
command interpreter that runs Linux programs directly and DOS programs in\n\
DOSBox, and caldern-areas, which checks, lists and imports the file areas\n\
from the shell and takes an import back.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY caldern)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS dosbox)
# The build keeps its debug information; the package does not.
set(CPACK_STRIP_FILES ON)
# cpack and `make install` install what is built and build nothing first:
# the build comes before (`cmake --build build`), and the package test does
# not rebuild the tree it runs in.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

# The install test of tests/docs installs the programs: they must be built.
if(TARGET test_docs)
  foreach(program caldern caldinst caldern-comspec caldern-areas)
    if(TARGET ${program})
      add_dependencies(test_docs ${program})
    endif()
  endforeach()
endif()
