#include "platform_cases.h"

#include <string.h>

static void put(struct case_values* out, const char* name, double value, enum agreement rule) {
  if (out->count < MAX_CASE_VALUES) {
    struct case_value* slot = &out->item[out->count++];
    slot->name = name;
    slot->value = value;
    slot->rule = rule;
  }
}

/* The worked example's field data packed into the blocks, TDOG and PSEEN
   free: IFREE = 1 6 3 4 5 2, (value, scale) per parameter. */
static void fill_blocks(int iuser[100], double user[100]) {
  static const int ifree[6] = {1, 6, 3, 4, 5, 2};
  static const int data[13] = {10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7};
  static const double value[6] = {100, 20, 30, 40, 60, 50};
  static const double scale[6] = {0.01, 0.1, 0.01, 0.01, 0.01, 0.01};
  memset(iuser, 0, 100 * sizeof iuser[0]);
  memset(user, 0, 100 * sizeof user[0]);
  for (int i = 0; i < 6; ++i) iuser[i] = ifree[i];
  for (int i = 0; i < 13; ++i) iuser[7 + i] = data[i];
  for (int p = 0; p < 6; ++p) {
    user[4 * p] = value[p];
    user[4 * p + 1] = scale[p];
  }
}

static void kernel_examples(const struct routine_table* r, struct case_values* out) {
  const int none = 0, two = 2, ten = 10;
  const int no_counts[6] = {0, 0, 0, 0, 0, 0};
  const int one_one[6] = {1, 1, 0, 0, 0, 0};
  const int with_empty_cell[6] = {2, 3, 5, 0, 0, 0};
  const double uneven[6] = {0.1, 0.2, 0.3, 0.15, 0.15, 0.1};
  const double halves[6] = {0.5, 0.5, 0, 0, 0, 0};
  const double zero_cell[6] = {0.3, 0.7, 0.0, 0, 0, 0};
  const double negative_cell[6] = {0.3, 0.7, -0.25, 0, 0, 0};
  put(out, "LOGMULTI.no_dogs", r->logmulti(&none, uneven, no_counts), AGREE_LOGLIK);
  put(out, "LOGMULTI.two_halves", r->logmulti(&two, halves, one_one), AGREE_LOGLIK);
  put(out, "LOGMULTI.zero_cell", r->logmulti(&ten, zero_cell, with_empty_cell), AGREE_LOGLIK);
  put(out, "LOGMULTI.negative_cell", r->logmulti(&ten, negative_cell, with_empty_cell),
      AGREE_LOGLIK);

  const double n_whole = 10.0, n_real = 10.5, half = 0.5;
  const int five = 5, three = 3;
  put(out, "LOGBIN.whole_n", r->logbin(&n_whole, &half, &five), AGREE_LOGLIK);
  put(out, "LOGBIN.real_n", r->logbin(&n_real, &half, &three), AGREE_LOGLIK);
}

static void survey_examples(const struct routine_table* r, struct case_values* out) {
  const double tdog = 100, sdog = 20, cum = 0.3, cm = 0.4, pseen = 0.5, uov = 0.6;
  const int two_surveys = 2, no_survey = 0;
  const int k[5] = {25, 30, 0, 0, 0};
  const int m[5] = {5, 7, 0, 0, 0};
  const int mc = 10, muc = 20, smc = 4, smucv = 5, smucuv = 3, sumc = 10, sumucv = 12,
            sumucuv = 8;
  put(out, "LOGLIK.worked_example",
      r->loglik(&tdog, &sdog, &cum, &cm, &pseen, &two_surveys, k, m, &mc, &muc, &smc, &smucv,
                &smucuv, &sumc, &sumucv, &sumucuv, &uov),
      AGREE_LOGLIK);
  put(out, "LOGLIK.no_street_survey",
      r->loglik(&tdog, &sdog, &cum, &cm, &pseen, &no_survey, k, m, &mc, &muc, &smc, &smucv,
                &smucuv, &sumc, &sumucv, &sumucuv, &uov),
      AGREE_LOGLIK);
}

static void objective_examples(const struct routine_table* r, struct case_values* out) {
  int iuser[100];
  double user[100];
  fill_blocks(iuser, user);
  iuser[99] = 19; /* past the traced evaluations */
  const int n = 2;
  const double xc[12] = {1.0, 0.5};
  double fc = 0.0;
  r->funct1(&n, xc, &fc, iuser, user);
  put(out, "FUNCT1.worked_example", fc, AGREE_LOGLIK);
  put(out, "FUNCT1.counter_after", iuser[99], AGREE_EXACTLY);

  /* Four free variables: TDOG 120 dogs, PSEEN 45%, CUM 25%, CM 35%. */
  const int four = 4;
  const double xc4[12] = {1.2, 0.45, 0.25, 0.35};
  r->funct1(&four, xc4, &fc, iuser, user);
  put(out, "FUNCT1.four_free", fc, AGREE_LOGLIK);
}

void run_worked_examples(const struct routine_table* routines, struct case_values* out) {
  kernel_examples(routines, out);
  survey_examples(routines, out);
  objective_examples(routines, out);
}

void run_fit_case(const struct routine_table* routines, struct case_values* out,
                  int* free_variables, int* evaluations) {
  static const char* const point_names[6] = {"N_E04JYF.XC(1)", "N_E04JYF.XC(2)",
                                             "N_E04JYF.XC(3)", "N_E04JYF.XC(4)",
                                             "N_E04JYF.XC(5)", "N_E04JYF.XC(6)"};
  int iuser[100];
  double user[100];
  fill_blocks(iuser, user);
  /* All six parameters free, in IFREE's order TDOG PSEEN CUM CM UOV SDOG, in
     scaled units: TDOG 31..1000 dogs, the four shares 1..99 percent (PSEEN
     from 5), SDOG 1..100 dogs; the start is the worked example's values. */
  const int n = 6, ibound = 0, liw = 20, lw = 500;
  double bl[12] = {0.31, 0.05, 0.01, 0.01, 0.01, 0.1};
  double bu[12] = {10.0, 0.99, 0.99, 0.99, 0.99, 10.0};
  double xc[12] = {1.0, 0.5, 0.3, 0.4, 0.6, 2.0};
  double f = 0.0;
  int iw[20] = {0};
  double w[500] = {0};
  int ifail = 1;
  routines->fit(&n, &ibound, bl, bu, xc, &f, iw, &liw, w, &lw, iuser, user, &ifail);
  put(out, "N_E04JYF.IFAIL", ifail, AGREE_EXACTLY);
  for (int i = 0; i < n; ++i) put(out, point_names[i], xc[i], AGREE_POINT);
  put(out, "N_E04JYF.F", f, AGREE_MINIMUM);
  put(out, "N_E04JYF.evaluations", iuser[99], AGREE_NOT_REQUIRED);
  *free_variables = n;
  *evaluations = iuser[99];
}

const struct case_value* find_case_value(const struct case_values* values, const char* name) {
  for (int i = 0; i < values->count; ++i)
    if (strcmp(values->item[i].name, name) == 0) return &values->item[i];
  return 0;
}
