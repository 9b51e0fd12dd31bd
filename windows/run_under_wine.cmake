# Writes the Linux build's values with REFERENCE, then runs the Windows host
# from BIN under WINE against them, in a Wine prefix of the build tree's own
# (PREFIX, made on first use, of ARCH: win32 unless told) and with Wine's own
# diagnostics off.
cmake_minimum_required(VERSION 3.16)
if(NOT ARCH)
  set(ARCH win32)
endif()
file(MAKE_DIRECTORY ${RUN})
execute_process(COMMAND ${REFERENCE} ${RUN}/linux_values.txt
  OUTPUT_QUIET ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the Linux reference values could not be written: ${problem}")
endif()

set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEARCH} ${ARCH})
set(ENV{WINEDEBUG} -all)
# No offer to install Wine's .NET and HTML engines when the prefix is made.
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
execute_process(
  COMMAND ${WINE} ${BIN}/dogpop_windows_host.exe linux_values.txt windows_trace.txt
  WORKING_DIRECTORY ${RUN}
  OUTPUT_VARIABLE report ERROR_VARIABLE wine_messages RESULT_VARIABLE status)
# Wait for the Wine server to close, so nothing is left running.
execute_process(COMMAND ${WINESERVER} -w)
message("${report}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the Windows host failed (exit status ${status}):\n${wine_messages}")
endif()
