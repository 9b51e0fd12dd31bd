# In the WebAssembly build the command's header-only packages (CLI11, toml++,
# nlohmann-json) come from the host's Debian packages. Their headers are
# reached through a folder of links to them alone, never the host's whole
# /usr/include, whose C library headers would shadow Emscripten's; toml++
# is used header-only since Debian's compiled library is for the host.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(entry "CLI11|CLI|CLI/CLI.hpp" "tomlplusplus|toml++|toml++/toml.h"
              "nlohmann_json|nlohmann|nlohmann/json.hpp")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 package)
  list(GET entry 1 folder)
  list(GET entry 2 header)
  find_path(${package}_HOST_INCLUDE "${header}" PATHS /usr/include /usr/local/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${package}_HOST_INCLUDE)
    message(FATAL_ERROR "the page needs ${header} from the host (scripts/install-deps.sh cli)")
  endif()
  file(CREATE_LINK "${${package}_HOST_INCLUDE}/${folder}" "${host_headers}/${folder}" SYMBOLIC)
  add_library(${package}::${package} INTERFACE IMPORTED)
  set_target_properties(${package}::${package} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${host_headers}")
  # find_package() then finds this empty configuration: the target is made.
  file(WRITE "${CMAKE_BINARY_DIR}/host-packages/${package}/${package}Config.cmake" "")
  set(${package}_DIR "${CMAKE_BINARY_DIR}/host-packages/${package}")
endforeach()
set_property(TARGET tomlplusplus::tomlplusplus PROPERTY INTERFACE_COMPILE_DEFINITIONS TOML_HEADER_ONLY=1)
