// The function the minimiser minimises: the negative survey log-likelihood
// at the scaled point XC, with data and settings read afresh from the blocks
// on every call.
#pragma once

#include "platform/calling_convention.h"

namespace dogpop {

// Counts the call in IUSER(100) before anything else, decodes the blocks,
// replaces the parameter driven by each free variable i = 1..n by
// XC(i) / FACT(IFREE(i)), turns the four percentages into proportions,
// stores -loglik in *fc and traces the call while the counter is below 20.
// n <= 0 means no free variable; n > 6, IFREE entries outside 1..6,
// ISURV > 5 and a counter at the largest integer are fatal.
void evaluate_objective(int n, const double* xc, double* fc, int* iuser, const double* user);

// The same with the argument list the minimiser calls back through.
void DOGPOP_PLATFORM_CALL objective_callback(const int* n, const double* xc, double* fc,
                                             int* iuser, double* user);

}  // namespace dogpop
