# Runs dogpop.exe (COMMAND_EXE) under WINE as a Windows user runs it and
# compares its reports with the Linux command's (COMMAND_LINUX) on the same
# input, with PYTHON and COMPARE (compare_reports.py):
#   - the example survey file, JSON and CSV on standard output;
#   - a copy of it with CRLF line ends and a CRLF settings file, both in a
#     folder whose name has a space, named by Windows paths (drive letter,
#     backslashes), the report written with -o over an existing file;
#   - the same with --jobs 1, which must give the same bytes;
#   - -o into a folder that does not exist, which must fail as bad input.
# Files go to RUN; the Wine prefix PREFIX (win64) is made by the prefix test.
cmake_minimum_required(VERSION 3.16)
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEARCH} win64)
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")

file(REMOVE_RECURSE ${RUN})
set(folder "${RUN}/survey folder")
file(MAKE_DIRECTORY ${folder})

# Wine shows the whole Linux tree as drive Z:.
function(windows_path linux_path out_var)
  string(REPLACE "/" "\\" path "${linux_path}")
  set(${out_var} "Z:${path}" PARENT_SCOPE)
endfunction()

function(run_linux output)
  execute_process(COMMAND ${COMMAND_LINUX} ${ARGN}
    OUTPUT_FILE ${output} ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dogpop ${ARGN} failed on Linux (${status}): ${problem}")
  endif()
endfunction()

# Standard output of a Windows program is in text mode (CRLF line ends):
# the line ends are dropped before comparing; a file written with -o gets the
# report's bytes exactly.
function(run_windows output)
  execute_process(COMMAND ${WINE} ${COMMAND_EXE} ${ARGN}
    OUTPUT_VARIABLE report ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dogpop.exe ${ARGN} failed under Wine (${status}): ${problem}")
  endif()
  string(REPLACE "\r\n" "\n" report "${report}")
  file(WRITE ${output} "${report}")
endfunction()

function(compare kind windows linux)
  execute_process(COMMAND ${PYTHON} ${COMPARE} ${kind} ${windows} ${linux}
    OUTPUT_VARIABLE summary ERROR_VARIABLE summary RESULT_VARIABLE status)
  message("${summary}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the Windows report ${windows} differs from Linux's ${linux}")
  endif()
endfunction()

# The example, as shipped.
set(example ${EXAMPLES}/survey_zones.csv)
windows_path(${example} example_windows)
run_linux(${RUN}/linux_example.json fit --json ${example})
run_linux(${RUN}/linux_example.csv fit --csv ${example})
run_windows(${RUN}/windows_example.json fit --json ${example_windows})
run_windows(${RUN}/windows_example.csv fit --csv ${example_windows})
compare(json ${RUN}/windows_example.json ${RUN}/linux_example.json)
compare(csv ${RUN}/windows_example.csv ${RUN}/linux_example.csv)

# Windows line ends, a space in every name, backslashes, -o over a file.
set(settings_text "[CUM]\nfixed = 30\n[TDOG]\nstart = 400\nupper = 5000\n")
file(WRITE ${RUN}/settings.toml "${settings_text}")
string(REPLACE "\n" "\r\n" settings_crlf "${settings_text}")
file(WRITE "${folder}/fit settings.toml" "${settings_crlf}")
file(READ ${example} survey)
string(REPLACE "\r\n" "\n" survey "${survey}")
string(REPLACE "\n" "\r\n" survey_crlf "${survey}")
file(WRITE "${folder}/zones crlf.csv" "${survey_crlf}")
file(WRITE "${folder}/report.json" "an earlier report, to be replaced\n")
windows_path("${folder}" folder_windows)

run_linux(${RUN}/linux_settings.json fit --json --settings ${RUN}/settings.toml ${example})
run_windows(${RUN}/windows_stdout.txt fit --json --jobs 3
            --settings "${folder_windows}\\fit settings.toml"
            -o "${folder_windows}\\report.json" "${folder_windows}\\zones crlf.csv")
file(SIZE ${RUN}/windows_stdout.txt printed)
if(NOT printed EQUAL 0)
  message(FATAL_ERROR "dogpop.exe -o also printed the report on standard output")
endif()
file(READ "${folder}/report.json" replaced LIMIT 40)
if(replaced MATCHES "^an earlier report")
  message(FATAL_ERROR "dogpop.exe -o left the existing report.json as it was")
endif()
compare(json "${folder}/report.json" ${RUN}/linux_settings.json)

run_windows(${RUN}/windows_one_job.json fit --json --jobs 1
            --settings "${folder_windows}\\fit settings.toml" "${folder_windows}\\zones crlf.csv")
file(SHA256 "${folder}/report.json" with_three_jobs)
file(SHA256 ${RUN}/windows_one_job.json with_one_job)
if(NOT with_three_jobs STREQUAL with_one_job)
  message(FATAL_ERROR "dogpop.exe gives other bytes with --jobs 1 than with --jobs 3")
endif()

file(GLOB left_behind "${folder}/*.tmp-*")
if(left_behind)
  message(FATAL_ERROR "dogpop.exe -o left temporary files: ${left_behind}")
endif()

# A folder that is not there: bad input, said in one line, nothing written.
execute_process(COMMAND ${WINE} ${COMMAND_EXE} fit --csv --no-intervals ${example_windows}
                        -o "${folder_windows}\\no such folder\\report.csv"
  OUTPUT_VARIABLE printed ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT problem MATCHES "^dogpop: cannot create a file beside .*report.csv: ")
  message(FATAL_ERROR "dogpop.exe -o into a missing folder: exit status ${status}, said: ${problem}")
endif()

# Wait for the Wine server to close, so nothing is left running.
execute_process(COMMAND ${WINESERVER} -w)
