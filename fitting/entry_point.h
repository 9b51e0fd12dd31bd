// One complete fit: the minimiser run once over the objective.
#pragma once

namespace dogpop {

// Calls the minimiser once with the objective and every argument passed
// through untouched and unexamined.
void run_fit(const int* n, const int* ibound, double* bl, double* bu, double* xc, double* f,
             int* iw, const int* liw, double* w, const int* lw, int* iuser, double* user,
             int* ifail);

}  // namespace dogpop
