// ln|Gamma(x)| in double precision, without global state (unlike the C
// library's lgamma, which writes signgam), so it may run on any thread.
//
// Accuracy: an error of at most 1e-13 * max(1, |ln Gamma(x)|) for x > 0.
#pragma once

#include "platform/calling_convention.h"

namespace dogpop {

// Status values left in *ifail by S14ABF.
enum LogGammaStatus : int {
  kLogGammaOk = 0,        // x > 0, or a negative non-integer: ln|Gamma(x)| returned.
  kLogGammaPole = 1,      // x is zero or a negative integer: +infinity returned.
  kLogGammaOverflow = 2,  // the result exceeds the largest double: +infinity returned.
  kLogGammaNotANumber = 3 // x is NaN: NaN returned.
};

// The value alone, for callers that never look at the status.
double log_gamma(double x);

}  // namespace dogpop

// The platform routine: *x is read, *ifail follows the status convention of
// platform/status_report.h on entry and holds a LogGammaStatus on return.
extern "C" double DOGPOP_PLATFORM_CALL S14ABF(const double* x, int* ifail);
