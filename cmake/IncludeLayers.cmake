# cmake -DSOURCE_DIR=... -P IncludeLayers.cmake: fails when a source folder
# includes a header of a folder it does not build on. The folders form a
# stack, each using only those below it:
#   platform <- toolkit <- settings <- fileareas <- shell
# with the mouse layer (toolkit/mouse) above the toolkit and used by the
# menu alone, the installer on the settings, caldern-areas on the file
# areas beside the menu, and caldern-comspec on the platform layer alone.
# Inside the platform layer the rooms stack the same way:
#   text <- process <- dos, console (beside each other) <- exec
# with archive (libarchive, in a library of its own) on dos beside them.
# and a folder above the layer ("platform") may use every room.
cmake_minimum_required(VERSION 3.25)
set(layers
    "platform/text:platform/text"
    "platform/process:platform/text platform/process"
    "platform/dos:platform/text platform/process platform/dos"
    "platform/console:platform/text platform/process platform/console"
    "platform/exec:platform/text platform/process platform/dos platform/console platform/exec"
    "platform/archive:platform/text platform/process platform/dos platform/archive"
    "toolkit:platform toolkit"
    "toolkit/mouse:platform toolkit toolkit/mouse"
    "settings:platform toolkit settings"
    "fileareas:platform toolkit settings fileareas"
    "shell:platform toolkit toolkit/mouse settings fileareas shell"
    "installer:platform toolkit settings installer"
    "areas:platform toolkit settings fileareas areas"
    "comspec:platform comspec")

# The folder a path inside the tree belongs to: its first component, or
# toolkit/mouse for the mouse layer, or the room of the platform layer.
function(folder_of path out)
  if(path MATCHES "^toolkit/mouse/")
    set(${out} toolkit/mouse PARENT_SCOPE)
  elseif(path MATCHES "^(platform/[^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" folder "${path}")
    set(${out} ${folder} PARENT_SCOPE)
  endif()
endfunction()

set(faults "")
foreach(layer ${layers})
  string(REPLACE ":" ";" parts "${layer}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cc
       ${SOURCE_DIR}/${folder}/*.h)
  foreach(file ${files})
    folder_of(${file} own)
    if(NOT own STREQUAL folder)
      continue()  # a subfolder with a layer of its own
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^#include \"[^\"]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      folder_of(${header} used)
      if(used MATCHES "^platform/" AND "platform" IN_LIST allowed)
        continue()  # the whole layer below
      endif()
      if(NOT used IN_LIST allowed)
        list(JOIN allowed ", " below)
        string(APPEND faults "  ${file} includes ${header}; ${folder} builds on ${below}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Headers from a folder above or beside:\n${faults}")
endif()
