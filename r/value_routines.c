/*
 * R's .C interface calls void functions and drops a return value, so the
 * three routines that return their result (LOGMULTI, LOGBIN, LOGLIK) are
 * reached through these adapters, which hand it back in one more by-address
 * argument. Nothing else happens here.
 */
#include "dogpop.h"

#if defined(_WIN32)
#define DOGPOP_R_API __declspec(dllexport)
#else
#define DOGPOP_R_API __attribute__((visibility("default")))
#endif

DOGPOP_R_API void dogpop_r_LOGMULTI(const int* n, const double* p, const int* k, double* value) {
  *value = LOGMULTI(n, p, k);
}

DOGPOP_R_API void dogpop_r_LOGBIN(const double* n, const double* p, const int* k, double* value) {
  *value = LOGBIN(n, p, k);
}

DOGPOP_R_API void dogpop_r_LOGLIK(const double* tdog, const double* sdog, const double* cum,
                                  const double* cm, const double* pseen, const int* isurv,
                                  const int* k, const int* m, const int* marked_confined,
                                  const int* marked_unconfined, const int* smc, const int* smucv,
                                  const int* smucuv, const int* sumc, const int* sumucv,
                                  const int* sumucuv, const double* uov, double* value) {
  *value = LOGLIK(tdog, sdog, cum, cm, pseen, isurv, k, m, marked_confined, marked_unconfined,
                  smc, smucv, smucuv, sumc, sumucv, sumucuv, uov);
}
