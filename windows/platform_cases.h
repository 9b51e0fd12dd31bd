/*
 * The cases evaluated on both platforms: the worked examples of every
 * exported routine and one complete fit. Each result carries the agreement
 * the two builds must reach on it.
 */
#ifndef DOGPOP_PLATFORM_CASES_H
#define DOGPOP_PLATFORM_CASES_H

#include "routine_table.h"

enum agreement {
  AGREE_LOGLIK,      /* log-likelihoods and objective values: 1e-12 relative */
  AGREE_POINT,       /* a fitted variable: 1e-6 relative */
  AGREE_MINIMUM,     /* the minimum a fit reports: 1e-9 relative */
  AGREE_EXACTLY,     /* statuses and counters */
  AGREE_NOT_REQUIRED /* shown side by side only: the evaluation count of a fit */
};

struct case_value {
  const char* name;
  double value;
  enum agreement rule;
};

#define MAX_CASE_VALUES 48

struct case_values {
  int count;
  struct case_value item[MAX_CASE_VALUES];
};

/* LOGMULTI, LOGBIN, LOGLIK and FUNCT1 on the worked examples; no trace. */
void run_worked_examples(const struct routine_table* routines, struct case_values* out);

/* One fit of all six parameters to the worked example's data, from a
   counter of 0, so the trace of its first 19 evaluations goes to standard
   output.
   *free_variables receives N, *evaluations the count in IUSER(100). */
void run_fit_case(const struct routine_table* routines, struct case_values* out,
                  int* free_variables, int* evaluations);

/* The value named NAME in VALUES, or 0 when there is none. */
const struct case_value* find_case_value(const struct case_values* values, const char* name);

#endif /* DOGPOP_PLATFORM_CASES_H */
