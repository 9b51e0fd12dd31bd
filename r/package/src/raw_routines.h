/* The library's five exported routines as .Call entry points, registered
   with the package's other routines in dogpop_r.c. */
#ifndef DOGPOP_R_RAW_ROUTINES_H
#define DOGPOP_R_RAW_ROUTINES_H

#include <Rinternals.h>

SEXP dogpop_r_raw_layout(void);
SEXP dogpop_r_LOGMULTI(SEXP n, SEXP p, SEXP k);
SEXP dogpop_r_LOGBIN(SEXP n, SEXP p, SEXP k);
SEXP dogpop_r_LOGLIK(SEXP doubles, SEXP ints, SEXP k, SEXP m);
SEXP dogpop_r_FUNCT1(SEXP n, SEXP xc, SEXP fc, SEXP iuser, SEXP user);
SEXP dogpop_r_N_E04JYF(SEXP args);

#endif
