# Installs the package's tarball into R_LIBRARY, emptied first.
file(REMOVE_RECURSE ${R_LIBRARY})
file(MAKE_DIRECTORY ${R_LIBRARY})
execute_process(COMMAND ${R} CMD INSTALL -l ${R_LIBRARY} ${TARBALL}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "R CMD INSTALL failed (${result})")
endif()
