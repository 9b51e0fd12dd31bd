# R CMD check --no-manual on the tarball in FOLDER: fails on any ERROR or
# WARNING; NOTEs are shown.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${R} CMD check --no-manual -o ${FOLDER} ${TARBALL}
                WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE result OUTPUT_VARIABLE log
                ERROR_VARIABLE log)
message("${log}")
if(NOT result EQUAL 0 OR log MATCHES "Status: [^\n]*(ERROR|WARNING)")
  message(FATAL_ERROR "R CMD check found errors or warnings (${result})")
endif()
