# Cross build for 32-bit Windows with Debian's MinGW-w64 toolchain:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake
# gives dogpop.dll and dogpop_analysis.dll, which need nothing beyond the
# DLLs Windows itself ships.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# The POSIX thread model: the analysis library fits a sheet's zones on
# std::thread, which GCC 12 has only there.
set(DOGPOP_MINGW_PREFIX i686-w64-mingw32 CACHE STRING "Target prefix of the MinGW-w64 tools")
set(CMAKE_C_COMPILER ${DOGPOP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DOGPOP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DOGPOP_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DOGPOP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic: doubles are rounded to 53 bits at every step, as on
# x86-64, rather than carried in the x87 unit's 64-bit registers, so results
# agree with the Linux build to the last few bits.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# The GCC, C++ and threads runtimes go inside each binary: a host copies one
# DLL and nothing else.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
