# Fails when a front end's source includes a header it must not see: an
# internal header of the analysis layer ("analysis/..."; its public ones are
# included by their own names, "dogpop_analysis.h", "dogpop_text/...",
# "dogpop_reports/...", "dogpop_run_setup/...") or a
# header of the command ("cli/...") from outside the command.
#
#   cmake -DROOT=<source dir> -DFOLDERS="web;python;r" -P front_end_includes.cmake
set(offences "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.c" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](analysis|cli)/")
    foreach(line IN LISTS lines)
      if(line MATCHES "(analysis|cli)/" AND NOT (folder STREQUAL "cli" AND line MATCHES "[\"<]cli/"))
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(APPEND offences "  ${shown}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "front ends include headers that are not theirs to see:\n${offences}")
endif()
