# Makes the zip to hand out with CPACK in the cross build folder BINARY and
# fails unless ZIP holds exactly EXPECTED inside its one top folder (the
# zip's name without .zip), with the text files a Windows user opens in
# Windows line ends. With WINE (and WINESERVER, PREFIX), the unpacked
# dogpop.exe checks the example survey file with the zip's DLLs alone.
cmake_minimum_required(VERSION 3.16)
set(out ${BINARY}/package)
file(REMOVE_RECURSE ${out})
execute_process(COMMAND ${CPACK} -G ZIP --config ${BINARY}/CPackConfig.cmake -B ${out}
  WORKING_DIRECTORY ${BINARY}
  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${out}/${ZIP})
  file(GLOB made ${out}/*.zip)
  message(FATAL_ERROR "cpack -G ZIP did not make ${ZIP} (made: ${made}):\n${log}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${out}/${ZIP}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot list ${ZIP}")
endif()
string(REGEX REPLACE "\\.zip$" "" top ${ZIP})
string(REPLACE "\n" ";" entries "${listing}")
set(files "")
foreach(entry IN LISTS entries)
  if(entry STREQUAL "" OR entry MATCHES "/$")
    continue()  # folders
  endif()
  if(NOT entry MATCHES "^${top}/")
    message(FATAL_ERROR "${ZIP}: ${entry} lies outside the folder ${top}/")
  endif()
  string(REGEX REPLACE "^${top}/" "" entry "${entry}")
  list(APPEND files ${entry})
endforeach()
list(SORT files)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "${ZIP} holds:\n  ${files}\nexpected:\n  ${expected}")
endif()
message(STATUS "${ZIP}: ${files}")

set(unpacked ${out}/unpacked)
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${out}/${ZIP} WORKING_DIRECTORY ${unpacked}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
# As bytes: file(READ) as text drops the carriage returns.
foreach(text_file dogpop.bas README-windows.txt)
  file(READ ${unpacked}/${top}/${text_file} bytes HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
  string(REGEX MATCHALL "0a " line_feeds "${bytes}")
  string(REGEX MATCHALL "0d 0a " line_ends "${bytes}")
  list(LENGTH line_feeds lines)
  list(LENGTH line_ends crlf_lines)
  if(lines EQUAL 0 OR NOT lines EQUAL crlf_lines)
    message(FATAL_ERROR "${ZIP}: ${text_file} has ${lines} lines, ${crlf_lines} ending in CRLF")
  endif()
endforeach()
# The README starts with the page: without it, it says the page is missing.
file(READ ${unpacked}/${top}/README-windows.txt readme)
string(FIND "${readme}" "built without dogpop.html" says_missing)
if("dogpop.html" IN_LIST files AND NOT says_missing EQUAL -1)
  message(FATAL_ERROR "${ZIP}: README-windows.txt says dogpop.html is missing, yet it is there")
elseif(NOT "dogpop.html" IN_LIST files AND says_missing EQUAL -1)
  message(FATAL_ERROR "${ZIP}: dogpop.html is missing and README-windows.txt does not say so")
endif()
file(READ ${unpacked}/${top}/dogpop.bas module LIMIT 30)
if(NOT module MATCHES "^Attribute VB_Name = \"dogpop\"\r?\n")
  message(FATAL_ERROR "${ZIP}: dogpop.bas does not start with the module's name")
endif()

if(WINE AND "dogpop.exe" IN_LIST files)
  set(ENV{WINEPREFIX} ${PREFIX})
  set(ENV{WINEARCH} win64)
  set(ENV{WINEDEBUG} -all)
  set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
  execute_process(COMMAND ${WINE} dogpop.exe check examples\\survey_zones.csv
    WORKING_DIRECTORY ${unpacked}/${top}
    OUTPUT_VARIABLE said ERROR_VARIABLE problem RESULT_VARIABLE status)
  execute_process(COMMAND ${WINESERVER} -w)
  if(NOT status EQUAL 0 OR NOT said MATCHES "6 zones, ready to fit")
    message(FATAL_ERROR "the unpacked dogpop.exe did not run (${status}): ${said}${problem}")
  endif()
  message(STATUS "the unpacked dogpop.exe: ${said}")
endif()
