# The zip handed out to Windows users, made by `cpack -G ZIP` in a cross
# build folder: dogpop-VERSION-win64.zip (or -win32.zip) with dogpop.html
# (the page that fits and plans in a browser, made by scripts/build-web.sh
# and named by DOGPOP_WEB_PAGE), the DLL, the command where it is built, the
# header, the VBA module, the example survey files and README-windows.txt
# (which says so when the page is missing),
# all in one folder dogpop-VERSION-win64.
#
# DOGPOP_WINDOWS_KIT_BINARIES lists our targets that go in beside each
# other: every DLL the command needs must be among them (the analysis
# library it links, where the build has one).
set(DOGPOP_WINDOWS_KIT_BINARIES dogpop)
foreach(target dogpop_analysis dogpop_command)
  if(TARGET ${target})
    list(APPEND DOGPOP_WINDOWS_KIT_BINARIES ${target})
  endif()
endforeach()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(kit_system win64)
else()
  set(kit_system win32)
endif()

# The programs, the DLLs and their headers: import libraries stay out.
# Each target names its headers relative to its own folder; an install rule
# from here would look for them in this one.
foreach(target ${DOGPOP_WINDOWS_KIT_BINARIES})
  get_target_property(headers ${target} PUBLIC_HEADER)
  get_target_property(folder ${target} SOURCE_DIR)
  if(headers)
    list(TRANSFORM headers PREPEND ${folder}/ REGEX "^[^/]")
    set_target_properties(${target} PROPERTIES PUBLIC_HEADER "${headers}")
  endif()
endforeach()
install(TARGETS ${DOGPOP_WINDOWS_KIT_BINARIES}
  RUNTIME DESTINATION . COMPONENT windows_kit
  PUBLIC_HEADER DESTINATION . COMPONENT windows_kit)

set(DOGPOP_WEB_PAGE "" CACHE FILEPATH "dogpop.html for the zip (scripts/build-web.sh makes it)")
# A kit without the page says so where its README starts with the page
# (in Windows line ends: configure_file leaves a value's own as they are).
set(page_missing_note "")
if(NOT DOGPOP_WEB_PAGE)
  string(CONCAT page_missing_note
    "\r\nThis kit was built without dogpop.html: the page described below is\r\n"
    "missing: fit in Excel (below), or with dogpop.exe in the 64-bit zip.\r\n")
endif()

# The text files with Windows line ends: the VBA editor imports a module
# only with CRLF, and older Notepads show LF files as one line.
foreach(text_file dogpop.bas README-windows.txt)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${text_file}
                 ${CMAKE_CURRENT_BINARY_DIR}/kit/${text_file} @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kit/${text_file} DESTINATION . COMPONENT windows_kit)
endforeach()
if(DOGPOP_WEB_PAGE)
  install(FILES ${DOGPOP_WEB_PAGE} DESTINATION . COMPONENT windows_kit)
else()
  message(STATUS "the zip will lack dogpop.html: DOGPOP_WEB_PAGE names none")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/examples/survey_zones.csv
              ${PROJECT_SOURCE_DIR}/examples/survey_template.csv
        DESTINATION examples COMPONENT windows_kit)
if(TARGET dogpop_command)
  # What `dogpop plan` reads: a complete design file.
  install(FILES ${PROJECT_SOURCE_DIR}/examples/plan_design.toml
          DESTINATION examples COMPONENT windows_kit)
endif()

set(CPACK_PACKAGE_NAME dogpop)
set(CPACK_PACKAGE_VENDOR dogpop)
set(CPACK_PACKAGE_FILE_NAME dogpop-${PROJECT_VERSION}-${kit_system})
set(CPACK_GENERATOR ZIP)
set(CPACK_COMPONENTS_ALL windows_kit)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_ARCHIVE_FILE_NAME dogpop-${PROJECT_VERSION}-${kit_system})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
