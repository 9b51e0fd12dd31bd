# Cross build for 64-bit Windows with Debian's MinGW-w64 toolchain:
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake
# gives dogpop.dll, its Windows host and the dogpop command (dogpop.exe),
# none of which needs anything beyond the DLLs Windows itself ships.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX thread model: GCC 12's std::thread, which `dogpop fit --jobs`
# runs its fits on, exists only there (its threads library is linked in
# below like the other runtimes).
set(DOGPOP_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "Target prefix of the MinGW-w64 tools")
set(CMAKE_C_COMPILER ${DOGPOP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DOGPOP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DOGPOP_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DOGPOP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# x86-64 does its double arithmetic in SSE2 registers, as on Linux: no flags
# are needed for the two builds to round alike.

# The GCC, C++ and threads runtimes go inside each binary: a host copies one
# DLL and nothing else.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
