# A Debian package of the programs and their manual pages:
#   cmake --build build && (cd build && cpack -G DEB)
# The shared-library dependencies come from dpkg-shlibdeps; DOSBox, which
# caldern-comspec runs DOS programs in, is recommended, not required.
# /usr/share/doc/caldern holds the copyright, the changelog and the README;
# /usr/share/caldern/demo the demo BBS with the scripts that lay it out and
# start it; lintian finds nothing to report in the package.

# The one place that names the maintainer: the package's field, the
# changelog's signature and the copyright's contact.
set(CALDERN_MAINTAINER "Caldern maintainers <caldern@example.org>"
    CACHE STRING "The package's maintainer: NAME <ADDRESS>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME caldern)
set(CPACK_PACKAGE_VENDOR "Caldern")
set(CPACK_PACKAGE_CONTACT "${CALDERN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CALDERN_MAINTAINER}")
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
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/CompressManPages.cmake)
include(CPack)

set(packaging ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${packaging}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${packaging}/changelog @ONLY)
add_custom_command(OUTPUT ${packaging}/changelog.gz
                   COMMAND gzip -9nc ${packaging}/changelog > ${packaging}/changelog.gz
                   DEPENDS ${packaging}/changelog VERBATIM)
add_custom_target(caldern_changelog ALL DEPENDS ${packaging}/changelog.gz)
install(FILES ${packaging}/copyright ${packaging}/changelog.gz ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_SOURCE_DIR}/HACKING.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The demo BBS as the source tree holds it, so that run-demo lays it out
# for the installed programs and starts it:
#   /usr/share/caldern/demo/run-demo /usr ~/caldern-demo
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/disk ${CMAKE_SOURCE_DIR}/demo/cdrom
                  ${CMAKE_SOURCE_DIR}/demo/floppy ${CMAKE_SOURCE_DIR}/demo/unx
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/caldern/demo USE_SOURCE_PERMISSIONS)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/demo/standin ${CMAKE_SOURCE_DIR}/demo/standin-unx
                 ${CMAKE_SOURCE_DIR}/demo/setup-demo ${CMAKE_SOURCE_DIR}/demo/run-demo
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/caldern/demo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME caldern)

# The install test of tests/docs installs the programs: they must be built.
if(TARGET test_docs)
  foreach(program caldern caldinst caldern-comspec caldern-areas caldern_changelog)
    if(TARGET ${program})
      add_dependencies(test_docs ${program})
    endif()
  endforeach()
endif()
