/* The public header compiles as plain C, and each routine can be called. */
#include <math.h>
#include <stdio.h>

#include "dogpop.h"

static int failures = 0;

static void expect_near(const char* what, double got, double want, double tolerance) {
  if (!(fabs(got - want) <= tolerance)) {
    printf("%s: got %.10f, want %.10f\n", what, got, want);
    ++failures;
  }
}

int main(void) {
  const int n = 2, counts[6] = {1, 1, 0, 0, 0, 0};
  const double p[6] = {0.5, 0.5, 0, 0, 0, 0};
  expect_near("LOGMULTI", LOGMULTI(&n, p, counts), log(2.0) + 2 * log(0.5), 1e-14);

  const double trials = 10.0, half = 0.5;
  const int five = 5;
  expect_near("LOGBIN", LOGBIN(&trials, &half, &five), log(252.0) + 10 * log(0.5), 1e-13);

  const double tdog = 100, sdog = 20, cum = 0.3, cm = 0.4, pseen = 0.5, uov = 0.6;
  const int isurv = 2, k[5] = {25, 30, 0, 0, 0}, m[5] = {5, 7, 0, 0, 0};
  const int mc = 10, mu = 20, smc = 4, smucv = 5, smucuv = 3, sumc = 10, sumucv = 12,
            sumucuv = 8;
  expect_near("LOGLIK",
              LOGLIK(&tdog, &sdog, &cum, &cm, &pseen, &isurv, k, m, &mc, &mu, &smc, &smucv,
                     &smucuv, &sumc, &sumucv, &sumucuv, &uov),
              -17.5154527, 5e-8);

  int iuser[100] = {1, 6, 3, 4, 5, 2, 0, 10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7};
  double user[100] = {100, 0.01, 0, 0, 20, 0.1, 0, 0, 30, 0.01, 0, 0,
                      40, 0.01, 0, 0, 60, 0.01, 0, 0, 50, 0.01, 0, 0};
  const double xc[12] = {1.0, 0.5};
  double fc = 0.0;
  iuser[99] = 40;
  FUNCT1(&n, xc, &fc, iuser, user);
  expect_near("FUNCT1", fc, 17.5154527, 5e-8);
  if (iuser[99] != 41) {
    printf("FUNCT1 counter: got %d, want 41\n", iuser[99]);
    ++failures;
  }

  /* A fit of TDOG and PSEEN, untraced. */
  const int ibound = 0, liw = 20, lw = 500;
  double bl[12] = {0.31, 0.01}, bu[12] = {50.0, 0.99}, x[12] = {1.0, 0.5}, f = 0.0, w[500];
  int iw[20], ifail = 1;
  N_E04JYF(&n, &ibound, bl, bu, x, &f, iw, &liw, w, &lw, iuser, user, &ifail);
  if (ifail != 0 || !(f < 17.5154527)) {
    printf("N_E04JYF: IFAIL %d, F %.10f\n", ifail, f);
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
