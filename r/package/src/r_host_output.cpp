// The library's streams inside R: its status lines and evaluation trace go to
// R's console, and a fatal error becomes an R error instead of ending the R
// session. It stands in for platform/host_output.cpp, which writes to the
// process's stdout and stderr and calls abort(), none of which an R package
// may do. The analysis layer checks every input before the library sees it,
// so no fatal error is expected here; should one happen all the same, the
// frames between are left without unwinding (the library holds nothing on
// the heap; the analysis layer's few vectors of that call are lost).
#define R_NO_REMAP
#include <R_ext/Error.h>
#include <R_ext/Print.h>

#include "platform/host_output.h"

namespace dogpop {

void write_to_error_stream(const char* text, std::size_t size) {
  REprintf("%.*s", static_cast<int>(size), text);
}

void write_to_trace_stream(const char* text, std::size_t size) {
  Rprintf("%.*s", static_cast<int>(size), text);
}

void end_after_fatal_error() {
  Rf_error("dogpop: an internal fault stopped the computation (the line above says which); "
           "please report it with the zone's counts");
}

}  // namespace dogpop
