# Makes the 64-bit Wine prefix PREFIX with WINE (wine64) unless it is there
# already: a fresh prefix takes a while, so the build tree keeps one for all
# the 64-bit tests under Wine and for later runs.
cmake_minimum_required(VERSION 3.16)
if(EXISTS ${PREFIX}/system.reg)
  message(STATUS "reusing the Wine prefix ${PREFIX}")
  return()
endif()
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEARCH} win64)
set(ENV{WINEDEBUG} -all)
# No offer to install Wine's .NET and HTML engines when the prefix is made.
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
execute_process(COMMAND ${WINE} wineboot --init
  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
execute_process(COMMAND ${WINESERVER} -w)
if(NOT status EQUAL 0 OR NOT EXISTS ${PREFIX}/system.reg)
  file(REMOVE_RECURSE ${PREFIX})
  message(FATAL_ERROR "wineboot could not make the Wine prefix ${PREFIX} (${status}):\n${log}")
endif()
message(STATUS "made the Wine prefix ${PREFIX}")
