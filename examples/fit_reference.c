/*
 * The reference host: fits the worked example's zone through N_E04JYF and
 * prints a report that the other hosts (Python, R, Fortran) are held to.
 *
 *   dogpop_fit_reference            print the report
 *   dogpop_fit_reference --check F  compare the report in file F ("-" for
 *                                   standard input) with this one: the same
 *                                   keys in the same order, integers equal,
 *                                   reals equal to 1e-12 relative
 *
 * The report, one "key value..." line each, reals with 17 significant digits:
 *   logmulti, logbin, loglik   the three kernels at the worked example's values
 *   objective                  FUNCT1 at TDOG = 100 dogs, PSEEN = 50 percent
 *   status, evaluations        IFAIL and the number of FUNCT1 calls of the fit
 *   xc                         the fitted point, scaled units
 *   estimates                  the same point in natural units (TDOG, PSEEN)
 *   minimum                    F, the negative log-likelihood there
 *
 * The fit frees TDOG and PSEEN; everything is written in natural units and
 * scaled by the same double operations the Python and R layers use
 * (XC = value * scale, estimate = XC / scale), so every host hands the
 * library bit-identical arguments.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dogpop.h"

enum { kMaxValues = 4, kMaxLines = 32, kLineLength = 512 };

typedef struct {
  char key[32];
  int count;
  int integral; /* every value written without '.', 'e' or "inf"/"nan" */
  double values[kMaxValues];
} ReportLine;

typedef struct {
  int count;
  ReportLine lines[kMaxLines];
} Report;

static void add_reals(Report* r, const char* key, int count, const double* values) {
  ReportLine* line = &r->lines[r->count++];
  snprintf(line->key, sizeof line->key, "%s", key);
  line->count = count;
  line->integral = 0;
  for (int i = 0; i < count; ++i) line->values[i] = values[i];
}

static void add_integer(Report* r, const char* key, int value) {
  ReportLine* line = &r->lines[r->count++];
  snprintf(line->key, sizeof line->key, "%s", key);
  line->count = 1;
  line->integral = 1;
  line->values[0] = value;
}

static void build_report(Report* r) {
  r->count = 0;

  const int two = 2, pair[6] = {1, 1, 0, 0, 0, 0};
  const double halves[6] = {0.5, 0.5, 0, 0, 0, 0};
  double value = LOGMULTI(&two, halves, pair);
  add_reals(r, "logmulti", 1, &value);

  const double trials = 10.0, half = 0.5;
  const int five = 5;
  value = LOGBIN(&trials, &half, &five);
  add_reals(r, "logbin", 1, &value);

  /* The worked example: shares as proportions for LOGLIK. */
  const double tdog = 100, sdog = 20, cum = 0.3, cm = 0.4, pseen = 0.5, uov = 0.6;
  const int isurv = 2, k[5] = {25, 30, 0, 0, 0}, m[5] = {5, 7, 0, 0, 0};
  const int mc = 10, mu = 20, smc = 4, smucv = 5, smucuv = 3, sumc = 10, sumucv = 12,
            sumucuv = 8;
  value = LOGLIK(&tdog, &sdog, &cum, &cm, &pseen, &isurv, k, m, &mc, &mu, &smc, &smucv, &smucuv,
                 &sumc, &sumucv, &sumucuv, &uov);
  add_reals(r, "loglik", 1, &value);

  /* The same zone packed: TDOG and PSEEN free, the rest held. */
  int iuser[100] = {0};
  double user[100] = {0};
  const int ifree[6] = {1, 6, 3, 4, 5, 2};
  const int data[13] = {10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7};
  const double values[6] = {100, 20, 30, 40, 60, 50}; /* dogs, dogs, then percent */
  const double scales[6] = {0.01, 0.1, 0.01, 0.01, 0.01, 0.01};
  for (int i = 0; i < 6; ++i) iuser[i] = ifree[i];
  for (int i = 0; i < 13; ++i) iuser[7 + i] = data[i];
  for (int p = 0; p < 6; ++p) {
    user[4 * p] = values[p];
    user[4 * p + 1] = scales[p];
  }

  const int n = 2;
  const int free_parameter[2] = {1, 6}; /* TDOG, PSEEN */
  const double start[2] = {100.0, 50.0};
  const double lower[2] = {30.0, 1.0}, upper[2] = {1000.0, 99.0};
  double xc[12] = {0}, bl[12] = {0}, bu[12] = {0};
  for (int i = 0; i < n; ++i) {
    const double scale = scales[free_parameter[i] - 1];
    xc[i] = start[i] * scale;
    bl[i] = lower[i] * scale;
    bu[i] = upper[i] * scale;
  }

  /* The counter starts past the traced evaluations: no trace in the report. */
  const int counter_start = 19;
  iuser[99] = counter_start;
  double fc = 0.0;
  FUNCT1(&n, xc, &fc, iuser, user);
  add_reals(r, "objective", 1, &fc);

  iuser[99] = counter_start;
  const int ibound = 0, liw = 20, lw = 500;
  int iw[20] = {0}, ifail = 1;
  double w[500] = {0}, f = 0.0;
  N_E04JYF(&n, &ibound, bl, bu, xc, &f, iw, &liw, w, &lw, iuser, user, &ifail);

  double estimates[2];
  for (int i = 0; i < n; ++i) estimates[i] = xc[i] / scales[free_parameter[i] - 1];
  add_integer(r, "status", ifail);
  add_integer(r, "evaluations", iuser[99] - counter_start);
  add_reals(r, "xc", n, xc);
  add_reals(r, "estimates", n, estimates);
  add_reals(r, "minimum", 1, &f);
}

static void print_report(const Report* r) {
  for (int i = 0; i < r->count; ++i) {
    const ReportLine* line = &r->lines[i];
    printf("%s", line->key);
    for (int j = 0; j < line->count; ++j) {
      if (line->integral) printf(" %d", (int)line->values[j]);
      else printf(" %.17g", line->values[j]);
    }
    printf("\n");
  }
}

/* Reads "key value..." lines; returns 0 on a line it cannot read. */
static int read_report(FILE* in, Report* r) {
  char text[kLineLength];
  r->count = 0;
  while (fgets(text, sizeof text, in)) {
    char* token = strtok(text, " \t\r\n");
    if (!token) continue;
    if (r->count == kMaxLines) return 0;
    ReportLine* line = &r->lines[r->count++];
    snprintf(line->key, sizeof line->key, "%s", token);
    line->count = 0;
    line->integral = 1;
    while ((token = strtok(NULL, " \t\r\n"))) {
      char* end = NULL;
      if (line->count == kMaxValues) return 0;
      line->values[line->count++] = strtod(token, &end);
      if (end == token || *end != '\0') return 0;
      if (strpbrk(token, ".eEnN")) line->integral = 0;
    }
  }
  return 1;
}

static int agrees(double want, double got, int integral) {
  if (integral) return want == got;
  if (want == got) return 1;
  return fabs(want - got) <= 1e-12 * fmax(fabs(want), fabs(got));
}

static int check_report(const Report* want, const Report* got) {
  int failures = 0;
  if (want->count != got->count) {
    printf("the report has %d lines, the reference %d\n", got->count, want->count);
    return 1;
  }
  for (int i = 0; i < want->count; ++i) {
    const ReportLine* a = &want->lines[i];
    const ReportLine* b = &got->lines[i];
    int same = strcmp(a->key, b->key) == 0 && a->count == b->count &&
               (!a->integral || b->integral);
    for (int j = 0; same && j < a->count; ++j) same = agrees(a->values[j], b->values[j], a->integral);
    if (!same) {
      printf("line %d differs: got %s", i + 1, b->key);
      for (int j = 0; j < b->count; ++j) printf(" %.17g", b->values[j]);
      printf(", reference %s", a->key);
      for (int j = 0; j < a->count; ++j) printf(" %.17g", a->values[j]);
      printf("\n");
      ++failures;
    }
  }
  return failures;
}

int main(int argc, char** argv) {
  Report reference;
  build_report(&reference);
  if (argc == 1) {
    print_report(&reference);
    return 0;
  }
  if (argc != 3 || strcmp(argv[1], "--check") != 0) {
    fprintf(stderr, "usage: %s [--check REPORT_FILE]\n", argv[0]);
    return 2;
  }
  FILE* in = strcmp(argv[2], "-") == 0 ? stdin : fopen(argv[2], "r");
  if (!in) {
    fprintf(stderr, "cannot open %s\n", argv[2]);
    return 2;
  }
  Report other;
  const int readable = read_report(in, &other);
  if (in != stdin) fclose(in);
  if (!readable) {
    printf("the report in %s cannot be read\n", argv[2]);
    return 1;
  }
  const int failures = check_report(&reference, &other);
  if (failures == 0) printf("the report agrees with the reference\n");
  return failures == 0 ? 0 : 1;
}
