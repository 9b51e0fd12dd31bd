#include "platform/minimiser.h"

// Placeholder until the search lands: evaluates the start only.
extern "C" void DOGPOP_PLATFORM_CALL E04JYF(const int* n, const int*, dogpop::MinimiserObjective funct,
                                            double*, double*, double* xc, double* f, int*,
                                            const int*, double*, const int*, int* iuser,
                                            double* user, int* ifail) {
  funct(n, xc, f, iuser, user);
  *ifail = dogpop::kMinimiserBudgetSpent;
}
