# The folders' includes follow their stack (cmake/IncludeLayers.cmake): no
# folder uses a header of one above or beside it.
add_test(NAME include_layers
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                 -P ${CMAKE_SOURCE_DIR}/cmake/IncludeLayers.cmake)
