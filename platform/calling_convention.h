// The calling convention of every routine called across the library's
// boundary, and of the objective the minimiser calls back: __stdcall on
// 32-bit Windows, where hosts declare external routines that way, and the
// platform default everywhere else.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define DOGPOP_PLATFORM_CALL __stdcall
#else
#define DOGPOP_PLATFORM_CALL
#endif
