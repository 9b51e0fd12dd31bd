// Where the library's few words go and how a fatal error ends: the one place
// that touches the process's streams. A host that owns the console (the R
// package) builds its own host_output.cpp against this header instead.
#pragma once

#include <cstddef>

namespace dogpop {

// Writes `size` bytes as they are, with one call, and flushes them.
void write_to_error_stream(const char* text, std::size_t size);
void write_to_trace_stream(const char* text, std::size_t size);

// After a fatal error's line: flushes what the trace holds and ends the process.
[[noreturn]] void end_after_fatal_error();

}  // namespace dogpop
