/* Built against an installed dogpop: the worked example's log-likelihood. */
#include <math.h>
#include <stdio.h>

#include <dogpop.h>

int main(void) {
  const double tdog = 100, sdog = 20, cum = 0.3, cm = 0.4, pseen = 0.5, uov = 0.6;
  const int isurv = 2, k[5] = {25, 30, 0, 0, 0}, m[5] = {5, 7, 0, 0, 0};
  const int mc = 10, mu = 20, smc = 4, smucv = 5, smucuv = 3, sumc = 10, sumucv = 12,
            sumucuv = 8;
  const double value = LOGLIK(&tdog, &sdog, &cum, &cm, &pseen, &isurv, k, m, &mc, &mu, &smc,
                              &smucv, &smucuv, &sumc, &sumucv, &sumucuv, &uov);
  if (!(fabs(value - -17.5154527) < 5e-8)) {
    printf("LOGLIK = %.9f\n", value);
    return 1;
  }
  return 0;
}
