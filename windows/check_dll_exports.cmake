# Reads the PE headers of DLL with OBJDUMP -p and fails unless it is a 32-bit
# x86 DLL whose export table names exactly EXPECTED, undecorated, and which
# imports only DLLs that Windows itself ships. HOST, the Windows host, must
# not import dogpop.dll: it finds the DLL by name at run time.
cmake_minimum_required(VERSION 3.16)
set(system_dlls kernel32.dll msvcrt.dll ucrtbase.dll user32.dll advapi32.dll ntdll.dll)

function(read_headers file out_var)
  execute_process(COMMAND ${OBJDUMP} -p ${file}
    OUTPUT_VARIABLE headers ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${file} failed: ${problem}")
  endif()
  set(${out_var} "${headers}" PARENT_SCOPE)
endfunction()

function(imported_dlls headers out_var)
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${headers}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: *" "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    list(APPEND names ${name})
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

read_headers(${DLL} headers)
if(NOT headers MATCHES "file format pei-i386")
  message(FATAL_ERROR "${DLL} is not a 32-bit x86 Windows image")
endif()

# The export names follow the "[Ordinal/Name Pointer] Table" heading, one a
# line, up to the next blank line.
set(heading "[Ordinal/Name Pointer] Table\n")
string(FIND "${headers}" "${heading}" at)
set(exported "")
if(at GREATER -1)
  string(LENGTH "${heading}" skip)
  math(EXPR at "${at} + ${skip}")
  string(SUBSTRING "${headers}" ${at} -1 table)
  string(FIND "${table}" "\n\n" stop)
  string(SUBSTRING "${table}" 0 ${stop} table)
  # Brackets would upset CMake's lists: drop each "[   n] " before splitting.
  string(REGEX REPLACE "[ \t]*\\[[ 0-9]+\\] " "" table "${table}")
  string(REPLACE "\n" ";" exported "${table}")
endif()
list(SORT exported)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "dogpop.dll exports: ${exported}\nexpected:          ${expected}")
endif()
message(STATUS "dogpop.dll exports: ${exported}")

imported_dlls("${headers}" imports)
foreach(name IN LISTS imports)
  if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
    message(FATAL_ERROR "dogpop.dll needs ${name}, which Windows does not ship "
                        "(imports: ${imports})")
  endif()
endforeach()
message(STATUS "dogpop.dll imports: ${imports}")

read_headers(${HOST} host_headers)
imported_dlls("${host_headers}" host_imports)
if("dogpop.dll" IN_LIST host_imports)
  message(FATAL_ERROR "the Windows host links dogpop.dll at load time (imports: ${host_imports})")
endif()
