# {fmt} header-only (fmt::fmt-header-only), for the text module: nothing
# built on it needs its shared library. A native build takes Debian's
# package as it is. A cross build (the Windows DLLs and command, the page's
# WebAssembly) reaches the host's Debian headers through a folder holding a
# link to them alone, never the host's whole /usr/include, whose C library
# headers would shadow the target's.
include_guard(GLOBAL)
if(CMAKE_CROSSCOMPILING OR EMSCRIPTEN)
  find_path(DOGPOP_FMT_HOST_INCLUDE fmt/format.h PATHS /usr/include /usr/local/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT DOGPOP_FMT_HOST_INCLUDE)
    message(FATAL_ERROR "the text module needs fmt/format.h from the host (scripts/install-deps.sh build)")
  endif()
  set(staged "${PROJECT_BINARY_DIR}/fmt-headers")
  file(MAKE_DIRECTORY "${staged}")
  file(CREATE_LINK "${DOGPOP_FMT_HOST_INCLUDE}/fmt" "${staged}/fmt" SYMBOLIC)
  add_library(fmt::fmt-header-only INTERFACE IMPORTED)
  set_target_properties(fmt::fmt-header-only PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${staged}"
    INTERFACE_INCLUDE_DIRECTORIES "${staged}"
    INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
else()
  find_package(fmt REQUIRED)
endif()
