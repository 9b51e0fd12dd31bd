#include "analysis/status_text.h"

namespace dogpop_analysis {

const char* status_text(int ifail) {
  switch (ifail) {
    case 0:
      return "converged";
    case 3:
      return "converged to limited accuracy: rounding kept the last test from being met, the "
             "estimates are very probably the maximum";
    case 2:
      return "not converged: the evaluation budget ran out; give start values in a settings "
             "file or fix a parameter";
    case 4:
      return "not converged: the log-likelihood is not finite at the start values; give other "
             "start values in a settings file";
    case 1:
      return "not converged: the minimiser rejected the bounds or start values; check the "
             "settings";
    default:
      return "not converged: the minimiser returned a status it does not document";
  }
}

bool status_converged(int ifail) { return ifail == 0 || ifail == 3; }

}  // namespace dogpop_analysis
