# The dogpop command in the 64-bit Windows cross build: what cli/ needs
# there that the Linux build finds on its own. Included by the top-level
# CMakeLists.txt before cli/ is added.
#
# CLI11, toml++ and nlohmann-json come from Debian's -dev packages, which put
# their headers in /usr/include and their CMake files beside Linux libraries.
# Only their three header folders are linked into the build tree, so the
# cross compiler sees them and nothing else of Linux: -I/usr/include would put
# glibc's headers before MinGW's. toml++ is used header-only here (Debian's
# CMake file links its Linux shared library instead).
set(header_libraries ${PROJECT_BINARY_DIR}/linux_header_libraries)
file(MAKE_DIRECTORY ${header_libraries}/include)
foreach(folder CLI toml++ nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: scripts/install-deps.sh "
                        "installs the dogpop command's header libraries")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${header_libraries}/include/${folder} SYMBOLIC)
endforeach()

# cli/ asks for them with find_package: a package file of our own for each
# answers, naming the staged headers.
foreach(package_and_target CLI11=CLI11::CLI11 tomlplusplus=tomlplusplus::tomlplusplus
                           nlohmann_json=nlohmann_json::nlohmann_json)
  string(REPLACE "=" ";" pair ${package_and_target})
  list(GET pair 0 package)
  list(GET pair 1 target)
  file(WRITE ${header_libraries}/${package}Config.cmake
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES\n"
    "    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES \"${header_libraries}/include\"\n"
    "    INTERFACE_INCLUDE_DIRECTORIES \"${header_libraries}/include\")\n"
    "endif()\n")
  set(${package}_DIR ${header_libraries} CACHE PATH "Package file of ${package}" FORCE)
endforeach()

# dogpop.exe finds dogpop.dll (and any other DLL of ours) beside it: every
# program and DLL of the build goes to one folder.
if(NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endif()

# Our DLLs under their own names, as dogpop.dll: dogpop_analysis.dll, not
# MinGW's libdogpop_analysis.dll.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
