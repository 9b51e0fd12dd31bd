/*
 * The five exported routines as a table of addresses, so the same cases can
 * run against the Linux library it was linked with and against dogpop.dll
 * found at run time. The pointer types repeat the declarations in dogpop.h,
 * calling convention included; the Linux build assigns the linked routines
 * to them, so any drift from the header fails to compile there.
 */
#ifndef DOGPOP_ROUTINE_TABLE_H
#define DOGPOP_ROUTINE_TABLE_H

#include "dogpop.h"

typedef double(DOGPOP_CALL* logmulti_routine)(const int*, const double*, const int*);
typedef double(DOGPOP_CALL* logbin_routine)(const double*, const double*, const int*);
typedef double(DOGPOP_CALL* loglik_routine)(const double*, const double*, const double*,
                                            const double*, const double*, const int*,
                                            const int*, const int*, const int*, const int*,
                                            const int*, const int*, const int*, const int*,
                                            const int*, const int*, const double*);
typedef void(DOGPOP_CALL* funct1_routine)(const int*, const double*, double*, int*,
                                          const double*);
typedef void(DOGPOP_CALL* fit_routine)(const int*, const int*, double*, double*, double*,
                                       double*, int*, const int*, double*, const int*, int*,
                                       double*, int*);

struct routine_table {
  logmulti_routine logmulti;
  logbin_routine logbin;
  loglik_routine loglik;
  funct1_routine funct1;
  fit_routine fit;
};

#endif /* DOGPOP_ROUTINE_TABLE_H */
