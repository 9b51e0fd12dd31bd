# Runs SCRIPT with Rscript in FOLDER, emptied first, with no environment but
# PATH and R_LIBS naming the package's library alone, as a user who has just
# installed it would; ENVIRONMENT, a list of NAME=VALUE, adds what a test
# is told of the build (the command's path, say).
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND env -i PATH=/usr/bin:/bin HOME=${FOLDER} R_LIBS=${R_LIBRARY} ${ENVIRONMENT}
                        ${RSCRIPT} --vanilla ${SCRIPT} ${ARGUMENTS}
                WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${result})")
endif()
