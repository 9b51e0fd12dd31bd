// Integer sums and counter increments that cannot wrap around silently:
// an overflow is a fatal error naming the routine and the operands.
#pragma once

#include "platform/fatal_error.h"

namespace dogpop {

inline int checked_add(const char* routine, const char* what, int a, int b) {
  int sum;
  if (__builtin_add_overflow(a, b, &sum)) {
    fatal_error(routine, "%s overflows: %d + %d is outside the 32-bit integer range",
                what, a, b);
  }
  return sum;
}

}  // namespace dogpop
