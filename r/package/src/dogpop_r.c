/* The R package's entry points: R vectors in, the analysis layer's plain
   structs across, R lists out. Every check of a zone or of the settings is
   the analysis layer's; the R code only turns R values into C ones. The
   library's evaluation trace, when asked for, goes to R's console
   (r_host_output.cpp), never to stdout. */
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>
#include <R_ext/Utils.h>
#include <limits.h>
#include <string.h>

#include "dogpop_analysis.h"
#include "exports/dogpop.h"
#include "raw_routines.h"

/* Settings columns, in the order the R code fills its matrices. */
enum { SET_FIXED, SET_START, SET_LOWER, SET_UPPER, SET_SCALE, SET_COLUMNS };

/* The eight zone counts and the street counts, checked in R to be whole
   numbers within the 32-bit range. */
static dogpop_zone zone_from(SEXP counts, SEXP k, SEXP m) {
  dogpop_zone z;
  memset(&z, 0, sizeof z);
  if (TYPEOF(counts) != REALSXP || XLENGTH(counts) != 8 || TYPEOF(k) != REALSXP ||
      TYPEOF(m) != REALSXP || XLENGTH(k) != XLENGTH(m)) {
    Rf_error("dogpop: internal error: zone counts of the wrong shape");
  }
  const double* c = REAL(counts);
  for (int i = 0; i < 8; ++i) {
    if (!(c[i] >= -2147483648.0 && c[i] <= 2147483647.0)) {
      Rf_error("dogpop: internal error: zone count outside the 32-bit range");
    }
  }
  z.marked_confined = (int)c[0];
  z.marked_unconfined = (int)c[1];
  z.smc = (int)c[2];
  z.smucv = (int)c[3];
  z.smucuv = (int)c[4];
  z.sumc = (int)c[5];
  z.sumucv = (int)c[6];
  z.sumucuv = (int)c[7];
  /* More surveys than a zone holds: their number goes to the analysis layer,
     which refuses it; the counts beyond the fifth are not needed for that. */
  z.surveys = XLENGTH(k) < 1000 ? (int)XLENGTH(k) : 1000;
  const int kept = z.surveys < DOGPOP_MAX_SURVEYS ? z.surveys : DOGPOP_MAX_SURVEYS;
  for (int s = 0; s < kept; ++s) {
    const double ks = REAL(k)[s], ms = REAL(m)[s];
    if (!(ks >= -2147483648.0 && ks <= 2147483647.0 && ms >= -2147483648.0 && ms <= 2147483647.0)) {
      Rf_error("dogpop: internal error: street count outside the 32-bit range");
    }
    z.k[s] = (int)ks;
    z.m[s] = (int)ms;
  }
  return z;
}

/* given: a 6 x 5 logical matrix, values: a 6 x 5 double matrix (column-major). */
/* intervals: the kind, an enum dogpop_interval_kind checked in R; seed: NULL
   for the default, else one whole number checked in R. */
static dogpop_settings settings_from(SEXP given, SEXP values, SEXP intervals, SEXP seed,
                                     SEXP trace, SEXP level, SEXP curves) {
  dogpop_settings s;
  dogpop_default_settings(&s);
  if (TYPEOF(given) != LGLSXP || TYPEOF(values) != REALSXP ||
      XLENGTH(given) != DOGPOP_PARAMETER_COUNT * SET_COLUMNS ||
      XLENGTH(values) != DOGPOP_PARAMETER_COUNT * SET_COLUMNS) {
    Rf_error("dogpop: internal error: settings of the wrong shape");
  }
  const int* g = LOGICAL(given);
  const double* v = REAL(values);
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    dogpop_parameter_setting* o = &s.parameter[p];
#define SETTING(column, has, value)                                     \
  if (g[(column) * DOGPOP_PARAMETER_COUNT + p] == 1) {                  \
    o->has = 1;                                                         \
    o->value = v[(column) * DOGPOP_PARAMETER_COUNT + p];                \
  }
    SETTING(SET_FIXED, has_fixed, fixed)
    SETTING(SET_START, has_start, start)
    SETTING(SET_LOWER, has_lower, lower)
    SETTING(SET_UPPER, has_upper, upper)
    SETTING(SET_SCALE, has_scale, scale)
#undef SETTING
  }
  s.intervals = Rf_asInteger(intervals);
  if (!Rf_isNull(seed)) s.seed = (uint64_t)Rf_asReal(seed);
  s.curves = Rf_asLogical(curves) == 1;
  s.trace = Rf_asLogical(trace) == 1;
  s.level = Rf_asReal(level);
  return s;
}

/* A named list built one element at a time. */
typedef struct {
  SEXP list, names;
  int next;
} named_list;

static named_list list_new(int size) {
  named_list l;
  l.list = PROTECT(Rf_allocVector(VECSXP, size));
  l.names = PROTECT(Rf_allocVector(STRSXP, size));
  l.next = 0;
  return l;
}

static void list_add(named_list* l, const char* name, SEXP value) {
  PROTECT(value);
  SET_VECTOR_ELT(l->list, l->next, value);
  SET_STRING_ELT(l->names, l->next, Rf_mkCharCE(name, CE_UTF8));
  ++l->next;
  UNPROTECT(1);
}

/* Unprotects the list's two vectors; the caller protects the result. */
static SEXP list_done(named_list* l) {
  Rf_setAttrib(l->list, R_NamesSymbol, l->names);
  UNPROTECT(2);
  return l->list;
}

static SEXP text(const char* s) {
  SEXP out = PROTECT(Rf_allocVector(STRSXP, 1));
  SET_STRING_ELT(out, 0, Rf_mkCharCE(s, CE_UTF8));
  UNPROTECT(1);
  return out;
}

static SEXP problems_list(const dogpop_problems* p) {
  const int n = p->count < DOGPOP_MAX_PROBLEMS ? p->count : DOGPOP_MAX_PROBLEMS;
  SEXP subject = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP parameter = PROTECT(Rf_allocVector(INTSXP, n));
  SEXP survey = PROTECT(Rf_allocVector(INTSXP, n));
  SEXP field = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP message = PROTECT(Rf_allocVector(STRSXP, n));
  for (int i = 0; i < n; ++i) {
    const dogpop_problem* q = &p->problem[i];
    SET_STRING_ELT(subject, i, Rf_mkChar(q->subject == DOGPOP_SUBJECT_SETTINGS ? "settings" : "zone"));
    INTEGER(parameter)[i] = q->parameter >= 0 ? q->parameter + 1 : NA_INTEGER;
    INTEGER(survey)[i] = q->survey > 0 ? q->survey : NA_INTEGER;
    SET_STRING_ELT(field, i, Rf_mkCharCE(q->field, CE_UTF8));
    SET_STRING_ELT(message, i, Rf_mkCharCE(q->message, CE_UTF8));
  }
  named_list l = list_new(6);
  list_add(&l, "count", Rf_ScalarInteger(p->count));
  list_add(&l, "subject", subject);
  list_add(&l, "parameter", parameter);
  list_add(&l, "survey", survey);
  list_add(&l, "field", field);
  list_add(&l, "message", message);
  SEXP out = list_done(&l);
  UNPROTECT(5);
  return out;
}

/* Intervals of n quantities as columns found, lower, upper, lower_at_bound,
   upper_at_bound, lower_mc_se, upper_mc_se (NA for profile ends), lower_end
   and upper_end (each end's state in words); `at(i)` gives quantity i's
   interval. */
static SEXP intervals_list(int n, const dogpop_interval* (*at)(const dogpop_result*, int),
                           const dogpop_result* r) {
  SEXP found = PROTECT(Rf_allocVector(LGLSXP, n));
  SEXP lower = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP upper = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP lower_at = PROTECT(Rf_allocVector(LGLSXP, n));
  SEXP upper_at = PROTECT(Rf_allocVector(LGLSXP, n));
  SEXP lower_se = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP upper_se = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP lower_end = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP upper_end = PROTECT(Rf_allocVector(STRSXP, n));
  for (int i = 0; i < n; ++i) {
    const dogpop_interval* in = at(r, i);
    LOGICAL(found)[i] = in->found != 0;
    REAL(lower)[i] = in->found ? in->lower : NA_REAL;
    REAL(upper)[i] = in->found ? in->upper : NA_REAL;
    LOGICAL(lower_at)[i] = in->lower_at_bound != 0;
    LOGICAL(upper_at)[i] = in->upper_at_bound != 0;
    REAL(lower_se)[i] = in->found && !ISNAN(in->lower_mc_se) ? in->lower_mc_se : NA_REAL;
    REAL(upper_se)[i] = in->found && !ISNAN(in->upper_mc_se) ? in->upper_mc_se : NA_REAL;
    SET_STRING_ELT(lower_end, i, Rf_mkChar(dogpop_end_state_name(in->lower_end)));
    SET_STRING_ELT(upper_end, i, Rf_mkChar(dogpop_end_state_name(in->upper_end)));
  }
  named_list l = list_new(9);
  list_add(&l, "found", found);
  list_add(&l, "lower", lower);
  list_add(&l, "upper", upper);
  list_add(&l, "lower_at_bound", lower_at);
  list_add(&l, "upper_at_bound", upper_at);
  list_add(&l, "lower_mc_se", lower_se);
  list_add(&l, "upper_mc_se", upper_se);
  list_add(&l, "lower_end", lower_end);
  list_add(&l, "upper_end", upper_end);
  SEXP out = list_done(&l);
  UNPROTECT(9);
  return out;
}

static const dogpop_interval* parameter_interval(const dogpop_result* r, int p) {
  return &r->parameter[p].interval;
}

static const dogpop_interval* derived_interval(const dogpop_result* r, int d) {
  return &r->derived[d].interval;
}

static SEXP parameters_list(const dogpop_result* r) {
  const int n = DOGPOP_PARAMETER_COUNT;
  SEXP role = PROTECT(Rf_allocVector(INTSXP, n));
  SEXP value = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP se = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP on_bound = PROTECT(Rf_allocVector(INTSXP, n));
  SEXP lower_bound = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP upper_bound = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP note = PROTECT(Rf_allocVector(STRSXP, n));
  for (int p = 0; p < n; ++p) {
    const dogpop_parameter_result* q = &r->parameter[p];
    INTEGER(role)[p] = q->role;
    REAL(value)[p] = q->value;
    REAL(se)[p] = q->has_se ? q->se : NA_REAL;
    INTEGER(on_bound)[p] = q->on_bound;
    REAL(lower_bound)[p] = q->lower_bound;
    REAL(upper_bound)[p] = q->upper_bound;
    SET_STRING_ELT(note, p, Rf_mkCharCE(q->note, CE_UTF8));
  }
  named_list l = list_new(8);
  list_add(&l, "role", role);
  list_add(&l, "value", value);
  list_add(&l, "se", se);
  list_add(&l, "interval", intervals_list(n, parameter_interval, r));
  list_add(&l, "on_bound", on_bound);
  list_add(&l, "lower_bound", lower_bound);
  list_add(&l, "upper_bound", upper_bound);
  list_add(&l, "note", note);
  SEXP out = list_done(&l);
  UNPROTECT(7);
  return out;
}

static SEXP derived_list(const dogpop_result* r) {
  const int n = DOGPOP_DERIVED_COUNT;
  SEXP value = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP note = PROTECT(Rf_allocVector(STRSXP, n));
  for (int d = 0; d < n; ++d) {
    REAL(value)[d] = r->derived[d].has_value ? r->derived[d].value : NA_REAL;
    SET_STRING_ELT(note, d, Rf_mkCharCE(r->derived[d].note, CE_UTF8));
  }
  named_list l = list_new(3);
  list_add(&l, "value", value);
  list_add(&l, "interval", intervals_list(n, derived_interval, r));
  list_add(&l, "note", note);
  SEXP out = list_done(&l);
  UNPROTECT(2);
  return out;
}

static SEXP street_matrix(const dogpop_result* r) {
  const int n = r->street_count < DOGPOP_MAX_SURVEYS ? r->street_count : DOGPOP_MAX_SURVEYS;
  SEXP out = PROTECT(Rf_allocMatrix(REALSXP, n, 6));
  double* x = REAL(out);
  for (int s = 0; s < n; ++s) {
    const dogpop_street_fit* f = &r->street[s];
    const double row[6] = {f->unmarked, f->unmarked_expected, f->unmarked_sd,
                           f->marked,   f->marked_expected,   f->marked_sd};
    for (int c = 0; c < 6; ++c) x[c * n + s] = row[c];
  }
  UNPROTECT(1);
  return out;
}

/* The check of the street counts' spread: NULL where it cannot be tested. */
static SEXP goodness_of_fit_list(const dogpop_result* r) {
  const dogpop_goodness_of_fit* g = &r->goodness_of_fit;
  if (!g->tested) return R_NilValue;
  named_list l = list_new(4);
  list_add(&l, "statistic", Rf_ScalarReal(g->statistic));
  list_add(&l, "df", Rf_ScalarInteger(g->df));
  list_add(&l, "p_value", Rf_ScalarReal(g->p_value));
  list_add(&l, "method", text(g->method));
  return list_done(&l);
}

/* The sensitivity table as columns: one entry per pair of corrections. */
static SEXP sensitivity_list(const dogpop_result* r) {
  const int n = r->sensitivity_count < DOGPOP_SENSITIVITY_ROWS ? r->sensitivity_count : DOGPOP_SENSITIVITY_ROWS;
  SEXP retention = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP ratio = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP total = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP total_lower = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP total_upper = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP coverage = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP coverage_lower = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP coverage_upper = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP verdict = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP words = PROTECT(Rf_allocVector(STRSXP, n));
  for (int i = 0; i < n; ++i) {
    const dogpop_sensitivity_row* s = &r->sensitivity[i];
    REAL(retention)[i] = s->mark_retention;
    REAL(ratio)[i] = s->marked_sighting_ratio;
    const dogpop_derived_result* d[2] = {&s->total_dogs, &s->coverage_all_dogs};
    SEXP value[2] = {total, coverage}, lower[2] = {total_lower, coverage_lower},
         upper[2] = {total_upper, coverage_upper};
    for (int q = 0; q < 2; ++q) {
      REAL(value[q])[i] = d[q]->has_value ? d[q]->value : NA_REAL;
      REAL(lower[q])[i] = d[q]->interval.found ? d[q]->interval.lower : NA_REAL;
      REAL(upper[q])[i] = d[q]->interval.found ? d[q]->interval.upper : NA_REAL;
    }
    SET_STRING_ELT(verdict, i, Rf_mkChar(dogpop_verdict_text(s->coverage_verdict)));
    SET_STRING_ELT(words, i, Rf_mkCharCE(s->text, CE_UTF8));
  }
  named_list l = list_new(10);
  list_add(&l, "mark_retention", retention);
  list_add(&l, "marked_sighting_ratio", ratio);
  list_add(&l, "total_dogs", total);
  list_add(&l, "total_dogs_lower", total_lower);
  list_add(&l, "total_dogs_upper", total_upper);
  list_add(&l, "coverage_all_dogs", coverage);
  list_add(&l, "coverage_all_dogs_lower", coverage_lower);
  list_add(&l, "coverage_all_dogs_upper", coverage_upper);
  list_add(&l, "coverage_against_target", verdict);
  list_add(&l, "text", words);
  SEXP out = list_done(&l);
  UNPROTECT(10);
  return out;
}

/* The profile curves of TDOG, SDOG and total dogs: for each, the values held
   and the drop below the maximum, as a list of two vectors. */
static SEXP curves_list(const dogpop_result* r) {
  named_list l = list_new(DOGPOP_CURVE_COUNT);
  static const char* const names[DOGPOP_CURVE_COUNT] = {"TDOG", "SDOG", "total_dogs"};
  for (int c = 0; c < DOGPOP_CURVE_COUNT; ++c) {
    const dogpop_curve* curve = &r->curve[c];
    SEXP value = PROTECT(Rf_allocVector(REALSXP, curve->count));
    SEXP drop = PROTECT(Rf_allocVector(REALSXP, curve->count));
    for (int i = 0; i < curve->count; ++i) {
      REAL(value)[i] = curve->value[i];
      REAL(drop)[i] = curve->drop[i];
    }
    named_list points = list_new(2);
    list_add(&points, "value", value);
    list_add(&points, "drop", drop);
    list_add(&l, names[c], list_done(&points));
    UNPROTECT(2);
  }
  return list_done(&l);
}

static SEXP result_list(const dogpop_result* r) {
  const int n = DOGPOP_PARAMETER_COUNT;
  const int warnings = r->warning_count < DOGPOP_MAX_WARNINGS ? r->warning_count : DOGPOP_MAX_WARNINGS;
  SEXP warning = PROTECT(Rf_allocVector(STRSXP, warnings));
  for (int i = 0; i < warnings; ++i) SET_STRING_ELT(warning, i, Rf_mkCharCE(r->warning[i], CE_UTF8));
  const int plains = r->plain_warning_count < DOGPOP_MAX_WARNINGS ? r->plain_warning_count : DOGPOP_MAX_WARNINGS;
  SEXP plain = PROTECT(Rf_allocVector(STRSXP, plains));
  for (int i = 0; i < plains; ++i) SET_STRING_ELT(plain, i, Rf_mkCharCE(r->plain_warning[i], CE_UTF8));
  SEXP covariance = R_NilValue;
  if (r->has_covariance) {
    covariance = PROTECT(Rf_allocMatrix(REALSXP, n, n));
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) REAL(covariance)[j * n + i] = r->covariance[i][j];
    }
  } else {
    PROTECT(covariance);
  }
  named_list l = list_new(34);
  list_add(&l, "fitted", Rf_ScalarLogical(r->fitted != 0));
  list_add(&l, "converged", Rf_ScalarLogical(r->converged != 0));
  list_add(&l, "ifail", Rf_ScalarInteger(r->ifail));
  list_add(&l, "status", text(r->status));
  list_add(&l, "warnings", warning);
  list_add(&l, "log_likelihood", Rf_ScalarReal(r->log_likelihood));
  list_add(&l, "aic", Rf_ScalarReal(r->aic));
  list_add(&l, "model", Rf_mkString(dogpop_model_name(r->model)));
  list_add(&l, "model_text", text(r->model_text));
  list_add(&l, "aic_base", Rf_ScalarReal(r->has_aic_base ? r->aic_base : NA_REAL));
  list_add(&l, "aic_survey_detection",
           Rf_ScalarReal(r->has_aic_survey_detection ? r->aic_survey_detection : NA_REAL));
  list_add(&l, "estimated", Rf_ScalarInteger(r->estimated));
  list_add(&l, "evaluations", Rf_ScalarInteger(r->evaluations));
  list_add(&l, "interval_evaluations", Rf_ScalarInteger(r->interval_evaluations));
  list_add(&l, "interval_kind", Rf_ScalarInteger(r->interval_kind));
  list_add(&l, "parameters", parameters_list(r));
  list_add(&l, "derived", derived_list(r));
  list_add(&l, "covariance", covariance);
  list_add(&l, "street", street_matrix(r));
  list_add(&l, "coverage_target", Rf_ScalarReal(r->coverage_target));
  list_add(&l, "coverage_against_target", Rf_mkString(dogpop_verdict_text(r->coverage_verdict)));
  list_add(&l, "plain_warnings", plain);
  list_add(&l, "level", Rf_ScalarReal(r->level));
  list_add(&l, "profile_drop", Rf_ScalarReal(r->profile_drop));
  list_add(&l, "seed", Rf_ScalarReal((double)r->seed));
  list_add(&l, "replicates", Rf_ScalarInteger(r->replicates));
  list_add(&l, "curves", curves_list(r));
  list_add(&l, "goodness_of_fit", goodness_of_fit_list(r));
  list_add(&l, "goodness_of_fit_text", text(r->goodness_of_fit.text));
  list_add(&l, "mark_retention", Rf_ScalarReal(r->mark_retention));
  list_add(&l, "marked_sighting_ratio", Rf_ScalarReal(r->marked_sighting_ratio));
  list_add(&l, "sensitivity", sensitivity_list(r));
  list_add(&l, "total_dogs_at_least", Rf_ScalarReal(r->has_street_bound ? r->total_dogs_at_least : NA_REAL));
  list_add(&l, "coverage_all_dogs_at_most",
           Rf_ScalarReal(r->has_street_bound ? r->coverage_all_dogs_at_most : NA_REAL));
  SEXP out = list_done(&l);
  UNPROTECT(3);
  return out;
}

/* list(problems = ...) alone when the analysis layer refuses the input. */
static SEXP refused(const dogpop_problems* problems) {
  named_list l = list_new(1);
  list_add(&l, "problems", problems_list(problems));
  SEXP out = list_done(&l);
  return out;
}

/* The zone's problems under the default settings: none when it can be fitted. */
static SEXP dogpop_r_check_zone(SEXP counts, SEXP k, SEXP m) {
  const dogpop_zone zone = zone_from(counts, k, m);
  dogpop_settings settings;
  dogpop_default_settings(&settings);
  dogpop_problems* problems = (dogpop_problems*)R_alloc(1, sizeof *problems);
  dogpop_check(&zone, &settings, problems);
  return problems_list(problems);
}

/* The zone's counts checked alone, as dogpop_check_zone() shows them. */
static SEXP dogpop_r_zone_problems(SEXP counts, SEXP k, SEXP m) {
  const dogpop_zone zone = zone_from(counts, k, m);
  dogpop_problems* problems = (dogpop_problems*)R_alloc(1, sizeof *problems);
  dogpop_check_zone(&zone, problems);
  return problems_list(problems);
}

static SEXP dogpop_r_analyse(SEXP counts, SEXP k, SEXP m, SEXP given, SEXP values, SEXP intervals,
                             SEXP seed, SEXP trace, SEXP coverage_target, SEXP level,
                             SEXP curves, SEXP replicates, SEXP mark_retention,
                             SEXP marked_sighting_ratio, SEXP sensitivity, SEXP model) {
  const dogpop_zone zone = zone_from(counts, k, m);
  dogpop_settings settings = settings_from(given, values, intervals, seed, trace, level, curves);
  /* NULL: the analysis layer's default; the layer checks the range. */
  if (!Rf_isNull(replicates)) settings.replicates = Rf_asInteger(replicates);
  if (!Rf_isNull(mark_retention)) settings.mark_retention = Rf_asReal(mark_retention);
  if (!Rf_isNull(marked_sighting_ratio)) settings.marked_sighting_ratio = Rf_asReal(marked_sighting_ratio);
  settings.sensitivity = Rf_asLogical(sensitivity) == 1;
  /* NULL: the analysis layer's default model. */
  if (!Rf_isNull(model)) settings.model = Rf_asInteger(model);
  /* NULL: the analysis layer's default target. */
  if (!Rf_isNull(coverage_target)) settings.coverage_target = Rf_asReal(coverage_target);
  dogpop_problems* problems = (dogpop_problems*)R_alloc(1, sizeof *problems);
  dogpop_result* result = (dogpop_result*)R_alloc(1, sizeof *result);
  if (dogpop_analyse_zone(&zone, &settings, result, problems) != 0) return refused(problems);
  return result_list(result);
}

static SEXP dogpop_r_plan(SEXP counts, SEXP k, SEXP m, SEXP given, SEXP values) {
  const dogpop_zone zone = zone_from(counts, k, m);
  const dogpop_settings settings =
      settings_from(given, values, Rf_ScalarInteger(DOGPOP_PROFILE_INTERVALS), R_NilValue,
                    Rf_ScalarLogical(0), Rf_ScalarReal(DOGPOP_DEFAULT_LEVEL), Rf_ScalarLogical(0));
  dogpop_problems* problems = (dogpop_problems*)R_alloc(1, sizeof *problems);
  dogpop_plan plan;
  if (dogpop_plan_zone(&zone, &settings, &plan, problems) != 0) return refused(problems);
  const int n = DOGPOP_PARAMETER_COUNT;
  SEXP role = PROTECT(Rf_allocVector(INTSXP, n));
  SEXP columns[4];
  for (int c = 0; c < 4; ++c) columns[c] = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP why = PROTECT(Rf_allocVector(STRSXP, n));
  for (int p = 0; p < n; ++p) {
    const dogpop_parameter_plan* q = &plan.parameter[p];
    INTEGER(role)[p] = q->role;
    REAL(columns[0])[p] = q->start;
    REAL(columns[1])[p] = q->lower;
    REAL(columns[2])[p] = q->upper;
    REAL(columns[3])[p] = q->scale;
    SET_STRING_ELT(why, p, Rf_mkCharCE(q->why_not_identified, CE_UTF8));
  }
  named_list l = list_new(6);
  list_add(&l, "role", role);
  list_add(&l, "start", columns[0]);
  list_add(&l, "lower", columns[1]);
  list_add(&l, "upper", columns[2]);
  list_add(&l, "scale", columns[3]);
  list_add(&l, "why_not_identified", why);
  SEXP out = list_done(&l);
  UNPROTECT(6);
  return out;
}

static SEXP dogpop_r_log_likelihood(SEXP counts, SEXP k, SEXP m, SEXP values) {
  const dogpop_zone zone = zone_from(counts, k, m);
  if (TYPEOF(values) != REALSXP || XLENGTH(values) != DOGPOP_PARAMETER_COUNT) {
    Rf_error("dogpop: internal error: parameter values of the wrong shape");
  }
  return Rf_ScalarReal(dogpop_log_likelihood(&zone, REAL(values)));
}

/* The analysis layer's descriptions of `n` quantities: a data frame's
   columns name, label, unit and decimals. */
static SEXP descriptions(int n, const dogpop_quantity* (*describe)(int)) {
  SEXP name = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP label = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP unit = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP decimals = PROTECT(Rf_allocVector(INTSXP, n));
  for (int i = 0; i < n; ++i) {
    const dogpop_quantity* q = describe(i);
    SET_STRING_ELT(name, i, Rf_mkCharCE(q->name, CE_UTF8));
    SET_STRING_ELT(label, i, Rf_mkCharCE(q->label, CE_UTF8));
    SET_STRING_ELT(unit, i, Rf_mkCharCE(q->unit, CE_UTF8));
    INTEGER(decimals)[i] = q->decimals;
  }
  named_list l = list_new(4);
  list_add(&l, "name", name);
  list_add(&l, "label", label);
  list_add(&l, "unit", unit);
  list_add(&l, "decimals", decimals);
  SEXP out = list_done(&l);
  UNPROTECT(4);
  return out;
}

/* The names the analysis layer gives the parameters, their units and the
   derived quantities, their descriptions, the 95% profile drop, the
   default coverage target and the counter below which the library traces
   an evaluation; and the parameter number for each of `names`. */
static SEXP dogpop_r_names(void) {
  SEXP parameters = PROTECT(Rf_allocVector(STRSXP, DOGPOP_PARAMETER_COUNT));
  SEXP units = PROTECT(Rf_allocVector(STRSXP, DOGPOP_PARAMETER_COUNT));
  SEXP derived = PROTECT(Rf_allocVector(STRSXP, DOGPOP_DERIVED_COUNT));
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    SET_STRING_ELT(parameters, p, Rf_mkChar(dogpop_parameter_name(p)));
    SET_STRING_ELT(units, p, Rf_mkChar(dogpop_parameter_unit(p)));
  }
  for (int d = 0; d < DOGPOP_DERIVED_COUNT; ++d) {
    SET_STRING_ELT(derived, d, Rf_mkChar(dogpop_derived_name(d)));
  }
  named_list l = list_new(8);
  list_add(&l, "parameters", parameters);
  list_add(&l, "units", units);
  list_add(&l, "derived", derived);
  list_add(&l, "parameter_descriptions", descriptions(DOGPOP_PARAMETER_COUNT, dogpop_parameter_quantity));
  list_add(&l, "derived_descriptions", descriptions(DOGPOP_DERIVED_COUNT, dogpop_derived_quantity));
  list_add(&l, "profile_drop", Rf_ScalarReal(DOGPOP_PROFILE_DROP_95));
  list_add(&l, "default_coverage_target", Rf_ScalarReal(DOGPOP_DEFAULT_COVERAGE_TARGET));
  list_add(&l, "traced_below", Rf_ScalarInteger(DOGPOP_TRACED_BELOW));
  SEXP out = list_done(&l);
  UNPROTECT(3);
  return out;
}

/* ---- Plans: a design from R's checked values, the run's summaries as R
   vectors. population: TDOG, SDOG, marked percent, CUM, CM, UOV, PSEEN;
   NA for an optional number left out. The analysis layer checks every
   value's range. */
static double value_or(SEXP x, int* has) {
  const double v = Rf_asReal(x);
  *has = !ISNA(v);
  return *has ? v : 0;
}

static SEXP dogpop_r_plan_surveys(SEXP population, SEXP dogs_per_compound, SEXP surveys,
                                  SEXP shares, SEXP replicates, SEXP seed, SEXP roaming,
                                  SEXP intervals, SEXP target, SEXP costs, SEXP jobs) {
  if (TYPEOF(population) != REALSXP || XLENGTH(population) != 7 || TYPEOF(surveys) != REALSXP ||
      TYPEOF(shares) != REALSXP || TYPEOF(costs) != REALSXP || XLENGTH(costs) != 2 ||
      XLENGTH(surveys) > DOGPOP_MAX_SURVEYS || XLENGTH(shares) > DOGPOP_MAX_PLAN_SHARES) {
    Rf_error("dogpop: internal error: plan design of the wrong shape");
  }
  dogpop_plan_design d;
  dogpop_default_plan_design(&d);
  const double* p = REAL(population);
  d.population.tdog = (int)p[0];
  d.population.sdog = (int)p[1];
  d.population.marked_percent = p[2];
  d.population.cum = p[3];
  d.population.cm = p[4];
  d.population.uov = p[5];
  d.population.pseen = p[6];
  d.dogs_per_compound = value_or(dogs_per_compound, &d.has_dogs_per_compound);
  d.street_survey_count = (int)XLENGTH(surveys);
  for (int i = 0; i < d.street_survey_count; ++i) d.street_surveys[i] = (int)REAL(surveys)[i];
  d.compound_share_count = (int)XLENGTH(shares);
  for (int i = 0; i < d.compound_share_count; ++i) d.compound_survey_percent[i] = REAL(shares)[i];
  if (!Rf_isNull(replicates)) d.replicates = Rf_asInteger(replicates);
  if (!Rf_isNull(seed)) d.seed = (uint64_t)Rf_asReal(seed);
  if (!Rf_isNull(roaming)) d.roaming = Rf_asInteger(roaming);
  if (!Rf_isNull(intervals)) d.intervals = Rf_asInteger(intervals);
  d.target_width_percent = value_or(target, &d.has_target_width);
  d.has_costs = !ISNA(REAL(costs)[0]);
  if (d.has_costs) {
    d.street_survey_cost = REAL(costs)[0];
    d.compound_survey_percent_cost = REAL(costs)[1];
  }
  dogpop_run_options options;
  memset(&options, 0, sizeof options);
  options.jobs = Rf_asInteger(jobs);
  dogpop_problems problems;
  dogpop_plan_run* run = dogpop_run_plan(&d, &options, &problems);
  if (!run) {
    if (problems.count == 0) Rf_error("dogpop: no memory for the plan");
    named_list l = list_new(1);
    list_add(&l, "problems", problems_list(&problems));
    return list_done(&l);
  }
  dogpop_plan_summary summary;
  dogpop_plan_run_summary(run, &summary);
  const int n = summary.design_count;
  enum { Q = DOGPOP_PLAN_QUANTITY_COUNT };
  /* Per design: numbers, then flags and texts. */
  const char* numbers[] = {"street_surveys", "compound_survey_percent", "replicates", "usable",
                           "not_identified", "not_converged", "cost", "compounds_to_visit"};
  const char* quantity_numbers[] = {"truth", "usable_percent", "median_estimate", "bias_percent",
                                    "median_width_percent", "median_width_low_percent",
                                    "median_width_high_percent", "coverage_percent",
                                    "coverage_se_percent", "held_of_usable_percent"};
  enum { NUMBERS = 8, QUANTITY_NUMBERS = 10 };
  SEXP design_numbers = PROTECT(Rf_allocMatrix(REALSXP, n, NUMBERS));
  SEXP quantities = PROTECT(Rf_alloc3DArray(REALSXP, n, Q, QUANTITY_NUMBERS));
  SEXP meets = PROTECT(Rf_allocVector(LGLSXP, n));
  SEXP borderline = PROTECT(Rf_allocVector(LGLSXP, n));
  SEXP label = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP settle = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP coverage_flag = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP usable_flag = PROTECT(Rf_allocVector(STRSXP, n));
  for (int i = 0; i < n; ++i) {
    dogpop_design_summary s;
    dogpop_plan_run_design(run, (size_t)i, &s);
    const double row[NUMBERS] = {
        s.street_surveys, s.compound_survey_percent, s.replicates, s.usable, s.not_identified,
        s.not_converged, s.has_cost ? s.cost : NA_REAL,
        s.has_compounds_to_visit ? s.compounds_to_visit : NA_REAL};
    for (int c = 0; c < NUMBERS; ++c) REAL(design_numbers)[c * n + i] = row[c];
    for (int q = 0; q < Q; ++q) {
      const dogpop_plan_quantity_summary* u = &s.quantity[q];
      const double values[QUANTITY_NUMBERS] = {
          u->truth, u->usable_percent, u->has_estimate ? u->median_estimate : NA_REAL,
          u->has_bias ? u->bias_percent : NA_REAL, u->has_width ? u->median_width_percent : NA_REAL,
          u->has_width_range ? u->median_width_low_percent : NA_REAL,
          u->has_width_range ? u->median_width_high_percent : NA_REAL,
          u->has_coverage ? u->coverage_percent : NA_REAL,
          u->has_coverage ? u->coverage_se_percent : NA_REAL,
          u->has_coverage ? u->held_of_usable_percent : NA_REAL};
      for (int v = 0; v < QUANTITY_NUMBERS; ++v) REAL(quantities)[(v * Q + q) * n + i] = values[v];
    }
    LOGICAL(meets)[i] = s.meets_target != 0;
    LOGICAL(borderline)[i] = s.borderline != 0;
    SET_STRING_ELT(label, i, Rf_mkCharCE(s.label, CE_UTF8));
    SET_STRING_ELT(settle, i, Rf_mkCharCE(s.settle, CE_UTF8));
    SET_STRING_ELT(coverage_flag, i, Rf_mkCharCE(s.coverage_flag, CE_UTF8));
    SET_STRING_ELT(usable_flag, i, Rf_mkCharCE(s.usable_flag, CE_UTF8));
  }
  const int warnings = summary.warning_count < DOGPOP_MAX_PLAN_WARNINGS ? summary.warning_count
                                                                        : DOGPOP_MAX_PLAN_WARNINGS;
  SEXP warning = PROTECT(Rf_allocVector(STRSXP, warnings));
  for (int w = 0; w < warnings; ++w) SET_STRING_ELT(warning, w, Rf_mkCharCE(summary.warning[w], CE_UTF8));
  SEXP number_names = PROTECT(Rf_allocVector(STRSXP, NUMBERS));
  for (int c = 0; c < NUMBERS; ++c) SET_STRING_ELT(number_names, c, Rf_mkChar(numbers[c]));
  SEXP quantity_names = PROTECT(Rf_allocVector(STRSXP, QUANTITY_NUMBERS));
  for (int v = 0; v < QUANTITY_NUMBERS; ++v) SET_STRING_ELT(quantity_names, v, Rf_mkChar(quantity_numbers[v]));
  dogpop_plan_run_free(run);
  named_list l = list_new(14);
  list_add(&l, "numbers", design_numbers);
  list_add(&l, "number_names", number_names);
  list_add(&l, "quantities", quantities);
  list_add(&l, "quantity_names", quantity_names);
  list_add(&l, "meets_target", meets);
  list_add(&l, "borderline", borderline);
  list_add(&l, "label", label);
  list_add(&l, "settle", settle);
  list_add(&l, "coverage_flag", coverage_flag);
  list_add(&l, "usable_flag", usable_flag);
  list_add(&l, "recommended", Rf_ScalarInteger(summary.recommended));
  list_add(&l, "closest", Rf_ScalarInteger(summary.closest));
  list_add(&l, "settled", Rf_ScalarInteger(summary.settled));
  list_add(&l, "warnings", warning);
  SEXP out = list_done(&l);
  UNPROTECT(11);
  return out;
}

/* The results table's columns in their order, as the command's CSV report
   heads them: the wide frame's columns. */
static SEXP dogpop_r_result_columns(void) {
  const int n = dogpop_result_column_count();
  SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
  for (int c = 0; c < n; ++c) SET_STRING_ELT(out, c, Rf_mkCharCE(dogpop_result_column_name(c), CE_UTF8));
  UNPROTECT(1);
  return out;
}

static SEXP dogpop_r_parameter_by_name(SEXP names) {
  if (TYPEOF(names) != STRSXP) Rf_error("dogpop: internal error: names must be strings");
  const R_xlen_t n = XLENGTH(names);
  SEXP out = PROTECT(Rf_allocVector(INTSXP, n));
  for (R_xlen_t i = 0; i < n; ++i) {
    const SEXP s = STRING_ELT(names, i);
    const int p = s == NA_STRING ? -1 : dogpop_parameter_by_name(Rf_translateCharUTF8(s));
    INTEGER(out)[i] = p >= 0 ? p + 1 : NA_INTEGER;
  }
  UNPROTECT(1);
  return out;
}

/* A survey file read by the analysis layer's reader: list(zones, problems,
   note); zones as columns (name, line, the eight counts as an n x 8 matrix,
   surveys, k and m as n x 5 matrices), problems as columns line, column,
   message and text. */
static SEXP sized_string(const char* text, size_t size) {
  return Rf_mkCharLenCE(text, size > INT_MAX ? INT_MAX : (int)size, CE_UTF8);
}

/* Zones first .. first + n - 1 of the file as columns, one row a zone. */
static SEXP zones_list(const dogpop_survey_file* file, size_t first, R_xlen_t n) {
  SEXP name = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP line = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP counts = PROTECT(Rf_allocMatrix(REALSXP, n, 8));
  SEXP surveys = PROTECT(Rf_allocVector(INTSXP, n));
  SEXP k = PROTECT(Rf_allocMatrix(REALSXP, n, DOGPOP_MAX_SURVEYS));
  SEXP m = PROTECT(Rf_allocMatrix(REALSXP, n, DOGPOP_MAX_SURVEYS));
  /* The zone's own settings from the optional columns: NA where none. */
  SEXP own_fixed = PROTECT(Rf_allocMatrix(REALSXP, n, DOGPOP_PARAMETER_COUNT));
  SEXP own_retention = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP own_ratio = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP own_text = PROTECT(Rf_allocVector(STRSXP, n));
  for (R_xlen_t i = 0; i < n; ++i) {
    dogpop_survey_zone z;
    dogpop_survey_zone_at(file, first + (size_t)i, &z);
    const dogpop_zone_settings* own = &z.own;
    for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
      REAL(own_fixed)[p * n + i] = own->has_fixed[p] ? own->fixed[p] : NA_REAL;
    }
    REAL(own_retention)[i] = own->has_mark_retention ? own->mark_retention : NA_REAL;
    REAL(own_ratio)[i] = own->has_marked_sighting_ratio ? own->marked_sighting_ratio : NA_REAL;
    char words[DOGPOP_TEXT_SIZE];
    dogpop_zone_settings_text(own, words);
    SET_STRING_ELT(own_text, i, Rf_mkCharCE(words, CE_UTF8));
    SET_STRING_ELT(name, i, sized_string(z.name, z.name_size));
    REAL(line)[i] = (double)z.line;
    const dogpop_zone* c = &z.counts;
    const int values[8] = {c->marked_confined, c->marked_unconfined, c->smc,  c->smucv,
                           c->smucuv,          c->sumc,              c->sumucv, c->sumucuv};
    for (int j = 0; j < 8; ++j) REAL(counts)[j * n + i] = values[j];
    INTEGER(surveys)[i] = c->surveys;
    for (int s = 0; s < DOGPOP_MAX_SURVEYS; ++s) {
      REAL(k)[s * n + i] = c->k[s];
      REAL(m)[s * n + i] = c->m[s];
    }
  }
  named_list l = list_new(10);
  list_add(&l, "name", name);
  list_add(&l, "line", line);
  list_add(&l, "counts", counts);
  list_add(&l, "surveys", surveys);
  list_add(&l, "k", k);
  list_add(&l, "m", m);
  list_add(&l, "own_fixed", own_fixed);
  list_add(&l, "own_mark_retention", own_retention);
  list_add(&l, "own_marked_sighting_ratio", own_ratio);
  list_add(&l, "own_settings", own_text);
  SEXP out = list_done(&l);
  UNPROTECT(10);
  return out;
}

static SEXP survey_zones_list(const dogpop_survey_file* file) {
  return zones_list(file, 0, (R_xlen_t)dogpop_survey_zone_count(file));
}

static SEXP survey_problems_list(const dogpop_survey_file* file) {
  const R_xlen_t n = (R_xlen_t)dogpop_survey_problem_count(file);
  SEXP line = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP column = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP message = PROTECT(Rf_allocVector(STRSXP, n));
  SEXP texts = PROTECT(Rf_allocVector(STRSXP, n));
  for (R_xlen_t i = 0; i < n; ++i) {
    dogpop_file_problem p;
    dogpop_survey_problem_at(file, (size_t)i, &p);
    REAL(line)[i] = (double)p.line;
    REAL(column)[i] = (double)p.column;
    SET_STRING_ELT(message, i, sized_string(p.message, p.message_size));
    SET_STRING_ELT(texts, i, sized_string(p.text, p.text_size));
  }
  named_list l = list_new(4);
  list_add(&l, "line", line);
  list_add(&l, "column", column);
  list_add(&l, "message", message);
  list_add(&l, "text", texts);
  SEXP out = list_done(&l);
  UNPROTECT(4);
  return out;
}

/* The handle is released however building the lists ends, an R error
   included. */
static void free_survey_file(void* file) { dogpop_survey_file_free((dogpop_survey_file*)file); }

static SEXP survey_lists(void* data) {
  const dogpop_survey_file* file = (const dogpop_survey_file*)data;
  named_list l = list_new(3);
  list_add(&l, "zones", survey_zones_list(file));
  list_add(&l, "problems", survey_problems_list(file));
  list_add(&l, "note", text(dogpop_survey_notes(file)));
  return list_done(&l);
}

static SEXP dogpop_r_read_survey_file(SEXP path, SEXP keep_total_rows) {
  if (TYPEOF(path) != STRSXP || XLENGTH(path) != 1 || STRING_ELT(path, 0) == NA_STRING) {
    Rf_error("dogpop: internal error: the path must be one string");
  }
  const unsigned flags = Rf_asLogical(keep_total_rows) == TRUE ? DOGPOP_SURVEY_KEEP_TOTAL_ROWS : 0u;
  dogpop_survey_file* file =
      dogpop_read_survey_file_with(Rf_translateChar(STRING_ELT(path, 0)), flags);
  if (!file) Rf_error("dogpop: no memory to read the survey file");
  return R_ExecWithCleanup(survey_lists, file, free_survey_file, file);
}

/* A file read on demand (DOGPOP_SURVEY_ZONES_ON_DEMAND) for a fit run: an
   external pointer released with the R object, its zone count, problems
   and notes. */
static void free_survey_handle(SEXP handle) {
  dogpop_survey_file_free((dogpop_survey_file*)R_ExternalPtrAddr(handle));
  R_ClearExternalPtr(handle);
}

static SEXP dogpop_r_open_survey_file(SEXP path, SEXP keep_total_rows) {
  if (TYPEOF(path) != STRSXP || XLENGTH(path) != 1 || STRING_ELT(path, 0) == NA_STRING) {
    Rf_error("dogpop: internal error: the path must be one string");
  }
  const unsigned flags = (Rf_asLogical(keep_total_rows) == TRUE ? DOGPOP_SURVEY_KEEP_TOTAL_ROWS : 0u) |
                         DOGPOP_SURVEY_ZONES_ON_DEMAND;
  dogpop_survey_file* file =
      dogpop_read_survey_file_with(Rf_translateChar(STRING_ELT(path, 0)), flags);
  if (!file) Rf_error("dogpop: no memory to read the survey file");
  SEXP handle = PROTECT(R_MakeExternalPtr(file, R_NilValue, R_NilValue));
  R_RegisterCFinalizerEx(handle, free_survey_handle, TRUE);
  named_list l = list_new(4);
  list_add(&l, "handle", handle);
  list_add(&l, "count", Rf_ScalarReal((double)dogpop_survey_zone_count(file)));
  list_add(&l, "problems", survey_problems_list(file));
  list_add(&l, "note", text(dogpop_survey_notes(file)));
  SEXP out = list_done(&l);
  UNPROTECT(1);
  return out;
}

/* One call of the R function for a zone, kept from R's errors and
   interrupts: an R error must not jump over the run's frames. */
typedef struct {
  const dogpop_survey_file* file;
  SEXP each;        /* function(index, zone, result) */
  int failed;       /* the R function raised an error */
  int interrupted;  /* the user interrupted R */
  volatile int stop;
} fit_call;

typedef struct {
  fit_call* call;
  size_t index;
  const dogpop_result* result;
  const dogpop_problems* problems;
} zone_call;

static void call_each(void* data) {
  zone_call* z = (zone_call*)data;
  SEXP zone = PROTECT(zones_list(z->call->file, z->index, 1));
  SEXP result = PROTECT(z->result ? result_list(z->result) : refused(z->problems));
  SEXP call = PROTECT(Rf_lang4(z->call->each, Rf_ScalarReal((double)z->index), zone, result));
  int error = 0;
  R_tryEval(call, R_GlobalEnv, &error);
  z->call->failed = error;
  UNPROTECT(3);
}

static void check_interrupt(void* unused) {
  (void)unused;
  R_CheckUserInterrupt();
}

static int each_zone(void* context, size_t index, const dogpop_result* result,
                     const dogpop_problems* problems) {
  fit_call* c = (fit_call*)context;
  if (!R_ToplevelExec(check_interrupt, NULL)) {
    c->interrupted = 1;
    c->stop = 1;  /* the fits in flight give up */
    return 1;
  }
  zone_call z = {c, index, result, problems};
  if (!R_ToplevelExec(call_each, &z) || c->failed) {
    c->failed = 1;
    c->stop = 1;
    return 1;
  }
  return 0;
}

/* Fits every zone of a file opened by dogpop_r_open_survey_file on `jobs`
   threads of the analysis layer's fit run, calling each(index, zone,
   result) for each zone in the file's order as it is done; nothing waits
   beyond the zones in flight. Returns the run's status and problems. */
static SEXP dogpop_r_fit_survey_file(SEXP handle, SEXP given, SEXP values, SEXP intervals,
                                     SEXP seed, SEXP coverage_target, SEXP level,
                                     SEXP replicates, SEXP mark_retention,
                                     SEXP marked_sighting_ratio, SEXP model, SEXP jobs,
                                     SEXP each) {
  const dogpop_survey_file* file = (const dogpop_survey_file*)R_ExternalPtrAddr(handle);
  if (!file) Rf_error("dogpop: internal error: the survey file is closed");
  dogpop_settings settings = settings_from(given, values, intervals, seed, Rf_ScalarLogical(0),
                                           level, Rf_ScalarLogical(0));
  if (!Rf_isNull(replicates)) settings.replicates = Rf_asInteger(replicates);
  if (!Rf_isNull(mark_retention)) settings.mark_retention = Rf_asReal(mark_retention);
  if (!Rf_isNull(marked_sighting_ratio)) settings.marked_sighting_ratio = Rf_asReal(marked_sighting_ratio);
  if (!Rf_isNull(model)) settings.model = Rf_asInteger(model);
  if (!Rf_isNull(coverage_target)) settings.coverage_target = Rf_asReal(coverage_target);
  fit_call c = {file, each, 0, 0, 0};
  settings.stop = &c.stop;
  dogpop_run_options options;
  memset(&options, 0, sizeof options);
  options.jobs = Rf_asInteger(jobs);
  options.stop = &c.stop;
  dogpop_problems* problems = (dogpop_problems*)R_alloc(1, sizeof *problems);
  memset(problems, 0, sizeof *problems);
  const int status = dogpop_fit_survey_file(file, &settings, &options, each_zone, &c, problems);
  if (c.interrupted) Rf_error("dogpop: interrupted: the run stopped");
  named_list l = list_new(3);
  list_add(&l, "status", Rf_ScalarInteger(status));
  list_add(&l, "failed", Rf_ScalarLogical(c.failed));
  list_add(&l, "problems", problems_list(problems));
  return list_done(&l);
}

static const R_CallMethodDef call_methods[] = {
    {"dogpop_r_check_zone", (DL_FUNC)&dogpop_r_check_zone, 3},
    {"dogpop_r_zone_problems", (DL_FUNC)&dogpop_r_zone_problems, 3},
    {"dogpop_r_analyse", (DL_FUNC)&dogpop_r_analyse, 16},
    {"dogpop_r_plan", (DL_FUNC)&dogpop_r_plan, 5},
    {"dogpop_r_log_likelihood", (DL_FUNC)&dogpop_r_log_likelihood, 4},
    {"dogpop_r_names", (DL_FUNC)&dogpop_r_names, 0},
    {"dogpop_r_parameter_by_name", (DL_FUNC)&dogpop_r_parameter_by_name, 1},
    {"dogpop_r_result_columns", (DL_FUNC)&dogpop_r_result_columns, 0},
    {"dogpop_r_plan_surveys", (DL_FUNC)&dogpop_r_plan_surveys, 11},
    {"dogpop_r_read_survey_file", (DL_FUNC)&dogpop_r_read_survey_file, 2},
    {"dogpop_r_open_survey_file", (DL_FUNC)&dogpop_r_open_survey_file, 2},
    {"dogpop_r_fit_survey_file", (DL_FUNC)&dogpop_r_fit_survey_file, 13},
    {"dogpop_r_raw_layout", (DL_FUNC)&dogpop_r_raw_layout, 0},
    {"dogpop_r_LOGMULTI", (DL_FUNC)&dogpop_r_LOGMULTI, 3},
    {"dogpop_r_LOGBIN", (DL_FUNC)&dogpop_r_LOGBIN, 3},
    {"dogpop_r_LOGLIK", (DL_FUNC)&dogpop_r_LOGLIK, 4},
    {"dogpop_r_FUNCT1", (DL_FUNC)&dogpop_r_FUNCT1, 5},
    {"dogpop_r_N_E04JYF", (DL_FUNC)&dogpop_r_N_E04JYF, 1},
    {NULL, NULL, 0}};

void R_init_dogpop(DllInfo* dll) {
  R_registerRoutines(dll, NULL, call_methods, NULL, NULL);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);
}
