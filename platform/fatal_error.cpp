#include "platform/fatal_error.h"

#include <cstdarg>
#include <cstdio>

#include "platform/host_output.h"

namespace dogpop {

void fatal_error(const char* routine, const char* detail_format, ...) {
  // Formatted into a fixed buffer and written with one call, so the line is
  // never split by output from another thread and nothing is allocated.
  char line[512];
  int used = std::snprintf(line, sizeof line, "dogpop: fatal error in %s: ", routine);
  if (used < 0) used = 0;
  if (used > static_cast<int>(sizeof line) - 2) used = static_cast<int>(sizeof line) - 2;
  std::va_list args;
  va_start(args, detail_format);
  int more = std::vsnprintf(line + used, sizeof line - static_cast<size_t>(used) - 1,
                            detail_format, args);
  va_end(args);
  if (more > 0) used += more;
  if (used > static_cast<int>(sizeof line) - 2) used = static_cast<int>(sizeof line) - 2;
  line[used] = '\n';
  write_to_error_stream(line, static_cast<size_t>(used) + 1);
  end_after_fatal_error();
}

}  // namespace dogpop
