# Runs dogpop_sheet_host.exe from BIN under WINE (a prefix PREFIX of ARCH,
# win32 unless told), which calls dogpop_analysis.dll's spreadsheet entry
# points as the VBA module calls them from Excel, on each survey file of
# SURVEYS, and compares the cells it would write with the Linux command's
# (COMMAND_LINUX) `dogpop fit --json` of the same file, with PYTHON and
# COMPARE (compare_sheet_fit.py), to the last printed digit. REFUSED is a
# survey file the fit must refuse, with the reader's message EXPECTED.
# Files go to RUN.
cmake_minimum_required(VERSION 3.16)
if(NOT ARCH)
  set(ARCH win32)
endif()
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEARCH} ${ARCH})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
file(REMOVE_RECURSE ${RUN})
file(MAKE_DIRECTORY ${RUN})

# Wine shows the whole Linux tree as drive Z:.
function(windows_path linux_path out_var)
  string(REPLACE "/" "\\" path "${linux_path}")
  set(${out_var} "Z:${path}" PARENT_SCOPE)
endfunction()

function(run_host survey cells out_status out_said)
  windows_path(${survey} survey_windows)
  windows_path(${cells} cells_windows)
  execute_process(COMMAND ${WINE} ${BIN}/dogpop_sheet_host.exe ${survey_windows} ${cells_windows}
    OUTPUT_VARIABLE said ERROR_VARIABLE wine_messages RESULT_VARIABLE status)
  execute_process(COMMAND ${WINESERVER} -w)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_said} "${said}${wine_messages}" PARENT_SCOPE)
endfunction()

set(failed "")
foreach(survey IN LISTS SURVEYS)
  get_filename_component(stem ${survey} NAME_WE)
  execute_process(COMMAND ${COMMAND_LINUX} fit --json ${survey}
    OUTPUT_FILE ${RUN}/${stem}.json ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dogpop fit --json ${survey} failed on Linux (${status}): ${problem}")
  endif()
  run_host(${survey} ${RUN}/${stem}.cells status said)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dogpop_sheet_host.exe failed on ${survey} (${status}):\n${said}")
  endif()
  message("${said}")
  execute_process(COMMAND ${PYTHON} ${COMPARE} ${RUN}/${stem}.cells ${RUN}/${stem}.json
    OUTPUT_VARIABLE summary ERROR_VARIABLE summary RESULT_VARIABLE status)
  message("${summary}")
  if(NOT status EQUAL 0)
    list(APPEND failed ${stem})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "the cells differ from the command's report for: ${failed}")
endif()

# A refused sheet says why, in the reader's words, and writes no cells.
run_host(${REFUSED} ${RUN}/refused.cells status said)
if(NOT status EQUAL 2 OR NOT said MATCHES "${EXPECTED}" OR EXISTS ${RUN}/refused.cells)
  message(FATAL_ERROR "${REFUSED} was not refused with \"${EXPECTED}\" (${status}):\n${said}")
endif()
message("refused as the command refuses it:\n${said}")
