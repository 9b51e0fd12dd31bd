// The minimiser's status (IFAIL on return) as the analysis reports it.
#pragma once

namespace dogpop_analysis {

// In plain words, with what the user can do about it.
const char* status_text(int ifail);

// Converged, or converged to the accuracy rounding allows.
bool status_converged(int ifail);

}  // namespace dogpop_analysis
