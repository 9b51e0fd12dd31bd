#include "platform/status_report.h"

#include <cstdio>

namespace dogpop {

void report_status(const char* routine, int* ifail, int status, const char* why) {
  const bool noisy = (*ifail == 0 || *ifail == -1);
  if (noisy && status != 0) {
    char line[256];
    int used = std::snprintf(line, sizeof line, "dogpop: %s: IFAIL = %d: %s\n", routine,
                             status, why);
    if (used > 0) {
      if (used >= static_cast<int>(sizeof line)) used = static_cast<int>(sizeof line) - 1;
      std::fwrite(line, 1, static_cast<size_t>(used), stderr);
    }
  }
  *ifail = status;
}

}  // namespace dogpop
