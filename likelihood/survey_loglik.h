// The log-likelihood of the three kinds of field data given the six model
// values: normal terms for the unmarked and the marked dogs counted in each
// street survey, and a multinomial term for the compound survey.
#pragma once

namespace dogpop {

constexpr int kMaxStreetSurveys = 5;

// The 17 values in the order the exported LOGLIK takes them. The four shares
// are proportions (0..1). k and m hold kMaxStreetSurveys entries each, of
// which the first isurv are read; isurv <= 0 means no street survey and
// isurv > 5 is fatal. Values outside the model's domain are not checked: their
// floating-point result (infinity or NaN) comes back as it is.
double survey_loglik(double tdog, double sdog, double cum, double cm, double pseen, int isurv,
                     const int* k, const int* m, int marked_confined, int marked_unconfined,
                     int smc, int smucv, int smucuv, int sumc, int sumucv, int sumucuv,
                     double uov);

}  // namespace dogpop
