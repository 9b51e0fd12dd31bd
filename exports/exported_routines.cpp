// The C boundary: each exported routine unpacks its by-address arguments and
// hands them to the routine that does the work. Nothing numerical lives here.
#include "exports/dogpop.h"

#include "fitting/entry_point.h"
#include "fitting/objective.h"
#include "likelihood/probability_kernels.h"
#include "likelihood/survey_loglik.h"

extern "C" {

double DOGPOP_CALL LOGMULTI(const int* N, const double* P, const int* K) {
  return dogpop::log_multinomial(*N, P, K);
}

double DOGPOP_CALL LOGBIN(const double* N, const double* P, const int* K) {
  return dogpop::log_binomial(*N, *P, *K);
}

double DOGPOP_CALL LOGLIK(const double* TDOG, const double* SDOG, const double* CUM,
                          const double* CM, const double* PSEEN, const int* ISURV, const int* K,
                          const int* M, const int* MARKED_CONFINED, const int* MARKED_UNCONFINED,
                          const int* SMC, const int* SMUCV, const int* SMUCUV, const int* SUMC,
                          const int* SUMUCV, const int* SUMUCUV, const double* UOV) {
  return dogpop::survey_loglik(*TDOG, *SDOG, *CUM, *CM, *PSEEN, *ISURV, K, M, *MARKED_CONFINED,
                               *MARKED_UNCONFINED, *SMC, *SMUCV, *SMUCUV, *SUMC, *SUMUCV,
                               *SUMUCUV, *UOV);
}

void DOGPOP_CALL FUNCT1(const int* N, const double* XC, double* FC, int* IUSER,
                        const double* USER) {
  dogpop::evaluate_objective(*N, XC, FC, IUSER, USER);
}

void DOGPOP_CALL N_E04JYF(const int* N, const int* IBOUND, double* BL, double* BU, double* XC,
                          double* F, int* IW, const int* LIW, double* W, const int* LW,
                          int* IUSER, double* USER, int* IFAIL) {
  dogpop::run_fit(N, IBOUND, BL, BU, XC, F, IW, LIW, W, LW, IUSER, USER, IFAIL);
}

}  // extern "C"
