// A bound-constrained minimiser that uses function values only, for up to
// 12 variables, with the argument list of the platform routine E04JYF.
// It knows nothing of what it minimises: the objective and its two user
// arrays are the caller's and are handed through untouched.
#pragma once

#include "platform/calling_convention.h"

namespace dogpop {

// The objective: FUNCT(N, XC, FC, IUSER, USER), all by address; it writes
// the value at XC into *FC.
using MinimiserObjective = void(DOGPOP_PLATFORM_CALL*)(const int* n, const double* xc,
                                                       double* fc, int* iuser, double* user);

constexpr int kMinimiserMaxVariables = 12;
constexpr int kMinimiserEvaluationsPerVariable = 400;  // the budget is 400 * N

// IFAIL on return.
enum MinimiserStatus : int {
  kMinimiserConverged = 0,       // projected gradient negligible, last steps moved neither XC nor F
  kMinimiserBadArguments = 1,    // N, IBOUND, bounds, LIW, LW or the start invalid: nothing evaluated
  kMinimiserBudgetSpent = 2,     // 400 * N evaluations made: XC, F the best point so far
  kMinimiserRoundingLimited = 3, // very probably a minimum, but rounding stopped the final test
  kMinimiserNoFiniteStart = 4,   // FUNCT was not finite at the starting point
};

}  // namespace dogpop

// Minimises FUNCT over the box given by IBOUND, BL and BU from the start XC.
// IBOUND: 0 BL(i)..BU(i) for each variable; 1 no bounds; 2 every variable
// >= 0; 3 BL(1)..BU(1) for all. On return BL, BU hold the bounds used, XC
// the best point evaluated (always inside them), F the value there,
// W(1..N) the gradient estimate there and IW(1..N) each variable's state
// (0 free, 1 on its lower bound, 2 on its upper bound, 3 fixed). Needs
// LIW >= N + 2 and LW >= max(13, 12N + N(N-1)/2). IUSER(100) counts the
// evaluations when FUNCT is FUNCT1 (the minimiser itself never touches
// IUSER or USER). IFAIL on entry: 1 quiet, 0 or -1 one line on standard error
// when the status on return is not 0.
extern "C" void DOGPOP_PLATFORM_CALL E04JYF(const int* n, const int* ibound,
                                            dogpop::MinimiserObjective funct, double* bl,
                                            double* bu, double* xc, double* f, int* iw,
                                            const int* liw, double* w, const int* lw, int* iuser,
                                            double* user, int* ifail);
