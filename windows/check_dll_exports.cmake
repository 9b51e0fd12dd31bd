# Reads the PE headers of DLL with OBJDUMP -p and fails unless it is a DLL of
# FORMAT (objdump's name, 32-bit x86 unless told) whose export table names
# exactly EXPECTED, undecorated, and which imports only DLLs that Windows
# itself ships. HOST, the Windows host, must not import dogpop.dll: it finds
# the DLL by name at run time. COMMAND, when given, is dogpop.exe: it and
# the other DLLs beside it (ours) may import each other and otherwise only
# Windows' own.
cmake_minimum_required(VERSION 3.16)
if(NOT FORMAT)
  set(FORMAT pei-i386)
endif()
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
if(NOT headers MATCHES "file format ${FORMAT}\n")
  message(FATAL_ERROR "${DLL} is not a ${FORMAT} Windows image")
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

# Fails unless every DLL that FILE imports is Windows' own or one of ALLOWED.
function(check_imports file headers allowed)
  imported_dlls("${headers}" imports)
  get_filename_component(name_of_file ${file} NAME)
  foreach(name IN LISTS imports)
    if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-"
       AND NOT name IN_LIST allowed)
      message(FATAL_ERROR "${name_of_file} needs ${name}, which Windows does not ship "
                          "(imports: ${imports})")
    endif()
  endforeach()
  message(STATUS "${name_of_file} imports: ${imports}")
endfunction()

check_imports(${DLL} "${headers}" "")

if(COMMAND)
  read_headers(${COMMAND} command_headers)
  if(NOT command_headers MATCHES "file format ${FORMAT}\n")
    message(FATAL_ERROR "${COMMAND} is not a ${FORMAT} Windows image")
  endif()
  get_filename_component(command_folder ${COMMAND} DIRECTORY)
  file(GLOB beside RELATIVE ${command_folder} ${command_folder}/*.dll)
  string(TOLOWER "${beside}" beside)
  check_imports(${COMMAND} "${command_headers}" "${beside}")
  # And so may the other DLLs of ours it loads.
  foreach(other IN LISTS beside)
    if(NOT other STREQUAL "dogpop.dll")
      read_headers(${command_folder}/${other} other_headers)
      check_imports(${command_folder}/${other} "${other_headers}" "${beside}")
    endif()
  endforeach()
endif()

read_headers(${HOST} host_headers)
imported_dlls("${host_headers}" host_imports)
if("dogpop.dll" IN_LIST host_imports)
  message(FATAL_ERROR "the Windows host links dogpop.dll at load time (imports: ${host_imports})")
endif()
