#include "platform/host_output.h"

#include <cstdio>
#include <cstdlib>

namespace dogpop {

void write_to_error_stream(const char* text, std::size_t size) {
  std::fwrite(text, 1, size, stderr);
  std::fflush(stderr);
}

void write_to_trace_stream(const char* text, std::size_t size) {
  std::fwrite(text, 1, size, stdout);
  std::fflush(stdout);
}

void end_after_fatal_error() {
  std::fflush(stdout);
  std::abort();
}

}  // namespace dogpop
