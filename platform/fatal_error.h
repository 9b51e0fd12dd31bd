// Fatal run-time errors: an index out of range, an integer overflow or the use
// of a table slot never filled in this call. The computation stops at once and
// returns nothing: the host's process ends abnormally after one line on
// standard error. Nothing here knows what the numbers mean.
#pragma once

namespace dogpop {

// Writes "dogpop: fatal error in ROUTINE: DETAIL" as one line on standard
// error, flushes standard output (so the evaluation trace so far is kept) and
// calls std::abort. DETAIL is a printf format.
[[noreturn]] void fatal_error(const char* routine, const char* detail_format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3), cold))
#endif
    ;

}  // namespace dogpop
