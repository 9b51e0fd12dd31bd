/*
 * A small host: fills the blocks with a made-up zone's field data, evaluates
 * the log-likelihood and the objective at one point and prints both.
 */
#include <stdio.h>

#include "dogpop.h"

int main(void) {
  /* Model values: 100 compound dogs, 20 street dogs, 30% of unmarked and 40%
     of marked compound dogs confined, 50% chance of being counted on the
     street, 60% of unconfined compound dogs out on the street. */
  const double tdog = 100.0, sdog = 20.0, cum = 0.3, cm = 0.4, pseen = 0.5, uov = 0.6;
  const int isurv = 2;
  const int k[5] = {25, 30, 0, 0, 0};
  const int m[5] = {5, 7, 0, 0, 0};
  const int marked_confined = 10, marked_unconfined = 20;
  const int smc = 4, smucv = 5, smucuv = 3, sumc = 10, sumucv = 12, sumucuv = 8;

  double loglik = LOGLIK(&tdog, &sdog, &cum, &cm, &pseen, &isurv, k, m, &marked_confined,
                         &marked_unconfined, &smc, &smucv, &smucuv, &sumc, &sumucv, &sumucuv,
                         &uov);
  printf("log-likelihood at the given values: %.7f\n", loglik);

  /* The same data packed for the objective. TDOG and PSEEN are free, driven
     by XC(1) and XC(2); the rest keep the values in USER. */
  int iuser[100] = {0};
  double user[100] = {0};
  const int free_parameters[6] = {1, 6, 3, 4, 5, 2};
  const int data[13] = {10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7};
  const double values[6] = {100, 20, 30, 40, 60, 50}; /* dogs, dogs, then percent */
  const double scales[6] = {0.01, 0.1, 0.01, 0.01, 0.01, 0.01};
  for (int i = 0; i < 6; ++i) iuser[i] = free_parameters[i];
  for (int i = 0; i < 13; ++i) iuser[7 + i] = data[i];
  for (int p = 0; p < 6; ++p) {
    user[4 * p] = values[p];
    user[4 * p + 1] = scales[p];
  }
  iuser[99] = 19; /* past the traced evaluations: keep the trace out of this report */
  const int n = 2;
  const double xc[2] = {1.0, 0.5};
  double fc = 0.0;
  FUNCT1(&n, xc, &fc, iuser, user);
  printf("objective FC at XC = (1.0, 0.5): %.7f\n", fc);

  /* A complete fit of TDOG and PSEEN from that start, within bounds that keep
     TDOG above the 30 marked dogs and PSEEN inside 1..99 percent. The
     counter starts at 0, so the first 19 evaluations are traced. */
  const int ibound = 0, liw = 20, lw = 500;
  double bl[12] = {31 * 0.01, 1 * 0.01}, bu[12] = {5000 * 0.01, 99 * 0.01};
  double x[12] = {1.0, 0.5}, f = 0.0, w[500];
  int iw[20], ifail = 1;
  iuser[99] = 0;
  printf("evaluation trace (ICALL FC XC):\n");
  fflush(stdout);
  N_E04JYF(&n, &ibound, bl, bu, x, &f, iw, &liw, w, &lw, iuser, user, &ifail);
  printf("fit status IFAIL = %d (%s)\n", ifail, ifail == 0 ? "converged" : "see the header");
  printf("TDOG  = %.4f dogs\n", x[0] / scales[0]);
  printf("PSEEN = %.4f percent\n", x[1] / scales[5]);
  printf("minimum of -log-likelihood = %.10f\n", f);
  printf("evaluations = %d\n", iuser[99]);
  return ifail == 0 ? 0 : 1;
}
