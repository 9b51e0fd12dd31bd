/*
 * dogpop analysis: everything a front end needs to analyse one zone, behind
 * plain C structs. A zone's counts and the user's settings go in; the checks,
 * the setup of starts, bounds and scales, the fit, standard errors, profile
 * intervals and the derived quantities come out.
 *
 * Every struct is the caller's, of fixed size, filled completely by the call
 * that takes it as output; nothing is allocated for the caller to free, but
 * for the survey-file reader's one handle (released by its own call).
 * Texts are NUL-terminated UTF-8 in fixed buffers. Parameters are numbered
 * from 0 here (DOGPOP_TDOG .. DOGPOP_PSEEN), in the library's order.
 * Every routine is re-entrant: zones may be analysed on several threads at
 * once, each with its own structs.
 */
#ifndef DOGPOP_ANALYSIS_H
#define DOGPOP_ANALYSIS_H

#if defined(_WIN32)
#if defined(DOGPOP_BUILDING_ANALYSIS)
#define DOGPOP_ANALYSIS_API __declspec(dllexport)
#else
#define DOGPOP_ANALYSIS_API __declspec(dllimport)
#endif
#elif defined(DOGPOP_BUILDING_ANALYSIS) && (defined(__GNUC__) || defined(__clang__))
#define DOGPOP_ANALYSIS_API __attribute__((visibility("default")))
#else
#define DOGPOP_ANALYSIS_API
#endif

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever a struct below changes its layout. */
#define DOGPOP_ANALYSIS_ABI_VERSION 14

enum dogpop_parameter {
  DOGPOP_TDOG,   /* dogs kept by compounds, dogs */
  DOGPOP_SDOG,   /* street dogs that belong to no compound, dogs */
  DOGPOP_CUM,    /* unmarked compound dogs that are confined, percent */
  DOGPOP_CM,     /* marked dogs that are confined, percent */
  DOGPOP_UOV,    /* unconfined compound dogs out on the street, percent */
  DOGPOP_PSEEN,  /* chance a dog on the street is counted in one survey, percent */
  DOGPOP_PARAMETER_COUNT
};

enum dogpop_derived {
  DOGPOP_TOTAL_DOGS,                    /* TDOG + SDOG */
  DOGPOP_STREET_DOGS_PER_COMPOUND_DOG,  /* SDOG / TDOG */
  DOGPOP_COVERAGE_ALL_DOGS,             /* marked / (TDOG + SDOG), percent */
  DOGPOP_COVERAGE_COMPOUND_DOGS,        /* marked / TDOG, percent */
  /* More dogs to vaccinate (mark) to reach the coverage target:
     max(0, target x (TDOG + SDOG) - marked), dogs. */
  DOGPOP_DOGS_TO_VACCINATE,
  DOGPOP_DERIVED_COUNT
};

#define DOGPOP_MAX_SURVEYS 5
#define DOGPOP_TEXT_SIZE 512
#define DOGPOP_MAX_PROBLEMS 16
#define DOGPOP_MAX_WARNINGS 16
#define DOGPOP_MAX_CURVE_POINTS 96

/* Half the 95% point of chi-square with one degree of freedom: a 95% profile
   interval holds the values whose profile lies at most this far below the
   maximum log-likelihood. */
#define DOGPOP_PROFILE_DROP_95 1.9207294103470622

/* The level of the profile intervals: 0.95 unless the settings say
   otherwise, from 0.5 to 0.9999. Below half an interval is narrower than the
   estimate's standard error and the profile search's tolerance (1e-4 of
   log-likelihood) a noticeable share of its drop; past 0.9999 the ends lie
   where the model's approximations say little. */
#define DOGPOP_DEFAULT_LEVEL 0.95
#define DOGPOP_MIN_LEVEL 0.5
#define DOGPOP_MAX_LEVEL 0.9999

/* Half the chi-square(1) quantile at `level`: a profile interval at that
   level holds the values whose profile lies at most this far below the
   maximum. DOGPOP_PROFILE_DROP_95 at 0.95; NaN outside 0 <= level < 1. */
DOGPOP_ANALYSIS_API double dogpop_profile_drop(double level);

/* The p-quantile of the standard normal (0 < p < 1), and of chi-square with
   one degree of freedom (0 <= p < 1); NaN for p outside [0, 1]. */
DOGPOP_ANALYSIS_API double dogpop_normal_quantile(double p);
DOGPOP_ANALYSIS_API double dogpop_chi_square_1_quantile(double p);

/* How every report shows one parameter or derived quantity. */
typedef struct dogpop_quantity {
  const char* name;   /* the key reports use: "TDOG", "total_dogs" */
  const char* label;  /* in words: "dogs kept by compounds", "total dogs" */
  const char* unit;   /* "dogs", "percent", or "" for a plain ratio */
  int decimals;       /* digits shown after the point */
} dogpop_quantity;

/* The description of parameter DOGPOP_TDOG .. DOGPOP_PSEEN or of derived
   quantity DOGPOP_TOTAL_DOGS ..; NULL for a number out of range. The
   descriptions live as long as the library. */
DOGPOP_ANALYSIS_API const dogpop_quantity* dogpop_parameter_quantity(int parameter);
DOGPOP_ANALYSIS_API const dogpop_quantity* dogpop_derived_quantity(int derived);

/* The name and unit of the descriptions above; NULL for a number out of range. */
DOGPOP_ANALYSIS_API const char* dogpop_parameter_name(int parameter);
DOGPOP_ANALYSIS_API const char* dogpop_parameter_unit(int parameter);
DOGPOP_ANALYSIS_API const char* dogpop_derived_name(int derived);
/* A parameter by name, whatever the case; -1 for anything else. */
DOGPOP_ANALYSIS_API int dogpop_parameter_by_name(const char* name);

/* The columns of the results table (one zone a row) in their order, as the
   command's CSV report heads them: column 0 .. count - 1; NULL for a number
   out of range. The names live as long as the library. */
DOGPOP_ANALYSIS_API int dogpop_result_column_count(void);
DOGPOP_ANALYSIS_API const char* dogpop_result_column_name(int column);

/* The short set of those columns, in its order, that a results CSV holds
   unless asked for all: the zone, total dogs, TDOG, SDOG and the coverage of
   all dogs with their intervals, the verdict, the dogs still to vaccinate
   and the warnings. */
DOGPOP_ANALYSIS_API int dogpop_result_short_column_count(void);
DOGPOP_ANALYSIS_API const char* dogpop_result_short_column_name(int column);

/* One zone's field data, all counts of dogs. */
typedef struct dogpop_zone {
  int marked_confined;    /* marked dogs known to be confined */
  int marked_unconfined;  /* marked dogs known to be unconfined */
  /* The compound survey: marked or unmarked, confined or not, and for
     unconfined dogs out on the street (v) or not (uv). */
  int smc, smucv, smucuv, sumc, sumucv, sumucuv;
  int surveys;                  /* street surveys, 0..5 */
  int k[DOGPOP_MAX_SURVEYS];    /* unmarked dogs counted in street survey s+1 */
  int m[DOGPOP_MAX_SURVEYS];    /* marked dogs counted in street survey s+1 */
} dogpop_zone;

/* What the user says of one parameter; each value counts only with its flag. */
typedef struct dogpop_parameter_setting {
  int has_fixed, has_start, has_lower, has_upper, has_scale;
  double fixed;  /* hold the parameter at this value */
  double start;  /* start the fit here */
  double lower, upper;  /* narrow the range the data allow */
  double scale;  /* the minimiser works on value * scale */
} dogpop_parameter_setting;

/* The kinds of interval. Profile intervals hold the values whose profile
   log-likelihood lies within DOGPOP_PROFILE_DROP_95 of the maximum.
   Calibrated intervals invert the likelihood-ratio test with a parametric
   bootstrap, its cut-off taken from zones drawn from the fit held at each
   candidate end whose PSEEN estimate is on its upper bound as this zone's is
   (or off it): they hold their level in small zones, near shares of 0 or
   100 %, with one street survey and where PSEEN's estimate is on its bound,
   where the profile's chi-square cut-off does not; they cost some tens of
   times as much. */
enum dogpop_interval_kind {
  DOGPOP_NO_INTERVALS = 0,
  DOGPOP_PROFILE_INTERVALS = 1,
  DOGPOP_CALIBRATED_INTERVALS = 2
};

/* The largest seed, in every front end alike: 2^53, up to which every whole
   number is exactly a double (R's numbers, JavaScript's and JSON's). Seeds
   run from 0 to DOGPOP_MAX_SEED; dogpop_check_settings refuses any other. */
#define DOGPOP_MAX_SEED (((uint64_t)1) << 53)

/* The seed of calibrated intervals when none is given. */
#define DOGPOP_DEFAULT_SEED 20240601u

/* Calibrated intervals: the drawn zones like the observed one behind each
   cut-off, when none is given, and the range taken. With B of them the
   (0.95 (B + 1))-th smallest statistic makes a test of exactly 95 %; below
   19 no such test can reject, and past 9999 the draws cost hours a zone.
   More replicates make an end's Monte Carlo error smaller, about as one
   over their square root. */
#define DOGPOP_DEFAULT_REPLICATES 59
#define DOGPOP_MIN_REPLICATES 19
#define DOGPOP_MAX_REPLICATES 9999

/* The models a zone can be fitted with. Base: one chance of seeing a dog
   (PSEEN) for every street survey, as the library's LOGLIK has it. Survey
   detection: each street survey its own chance (weather, hour and team
   differ), told by the marked dogs it counted; the base model is its case
   of equal chances. It needs two or more street surveys used in the fit and
   PSEEN estimated; a zone without them is fitted with the base model. Where
   some survey's own chance sits on the upper bound of PSEEN's range, its
   intervals fall short, and each is widened to hold the base model's too.
   Auto: both are fitted and each zone keeps the survey-detection model only
   where a likelihood-ratio test rejects equal chances at the 5% level, the
   base model otherwise; with calibrated intervals, whose draws come from
   the base model, auto keeps the base model and survey detection is
   refused. */
enum dogpop_model {
  DOGPOP_MODEL_BASE = 0,
  DOGPOP_MODEL_SURVEY_DETECTION = 1,
  DOGPOP_MODEL_AUTO = 2
};
/* Auto: on simulated zones it holds total dogs' intervals at their level
   where the model holds and restores it where detection changes between
   street surveys (docs/method.md). DOGPOP_MODEL_BASE is the model LOGLIK
   evaluates. */
#define DOGPOP_DEFAULT_MODEL DOGPOP_MODEL_AUTO

/* "base", "survey-detection", "auto"; NULL for anything else. And a model
   by that name, whatever the case; -1 for anything else. */
DOGPOP_ANALYSIS_API const char* dogpop_model_name(int model);
DOGPOP_ANALYSIS_API int dogpop_model_by_name(const char* name);

typedef struct dogpop_settings {
  dogpop_parameter_setting parameter[DOGPOP_PARAMETER_COUNT];
  int intervals;  /* enum dogpop_interval_kind; DOGPOP_PROFILE_INTERVALS by default */
  int curves;     /* 1: profile curves of TDOG, SDOG and total dogs; default 0 */
  int trace;      /* 1: the library traces the fit's first evaluations on stdout */
  /* The coverage of all dogs the campaign aims at, in percent (0..100): each
     zone is judged against it. */
  double coverage_target;
  /* Calibrated intervals: their random draws come from this seed and the
     zone's counts alone, so the same zone and seed give the same interval on
     any thread, in any order. */
  uint64_t seed;
  /* Calibrated intervals: when not NULL and *stop becomes nonzero (set from
     another thread or a signal handler), the analysis gives up soon and the
     intervals not yet calibrated are reported not found. */
  const volatile int* stop;
  /* Of the intervals, DOGPOP_MIN_LEVEL..DOGPOP_MAX_LEVEL; calibrated
     intervals are 95% intervals only. */
  double level;
  /* Calibrated intervals: drawn zones behind each cut-off,
     DOGPOP_MIN_REPLICATES..DOGPOP_MAX_REPLICATES; 0 for
     DOGPOP_DEFAULT_REPLICATES. */
  int replicates;
  /* Known corrections, which the counts cannot tell (campaigns measure them
     apart): the share of marked dogs still recognised as marked on the
     street surveys, percent (DOGPOP_MIN_MARK_RETENTION..100; a marked dog
     whose mark is lost is counted as unmarked), and a marked dog's chance of
     being counted on the street over an unmarked one's
     (DOGPOP_MIN_SIGHTING_RATIO..DOGPOP_MAX_SIGHTING_RATIO). 0 for the
     model's own 100 % and 1. Profile intervals only. */
  double mark_retention;
  double marked_sighting_ratio;
  /* 1: each zone is fitted again (profile intervals) at mark retention
     100, 90 and 80 % with marked sighting ratio 1, 1.2 and 1.5 each, and the
     result's sensitivity table holds total dogs, coverage and the verdict
     for each pair; about nine times the cost. Default 0. */
  int sensitivity;
  /* enum dogpop_model; DOGPOP_DEFAULT_MODEL by default. */
  int model;
} dogpop_settings;

/* The corrections' ranges: below half the marks kept, or a ratio past 10 in
   either direction, the street surveys say more about the marks than about
   the dogs. */
#define DOGPOP_MIN_MARK_RETENTION 50.0
#define DOGPOP_MIN_SIGHTING_RATIO 0.1
#define DOGPOP_MAX_SIGHTING_RATIO 10.0

/* The coverage of all dogs campaigns commonly aim at, in percent. */
#define DOGPOP_DEFAULT_COVERAGE_TARGET 70.0

/* No parameter held, profile intervals at DOGPOP_DEFAULT_LEVEL, curves and
   trace off, the default coverage target and seed, no stop. */
DOGPOP_ANALYSIS_API void dogpop_default_settings(dogpop_settings* settings);

/* A problem with the input: which value (the zone's field, or a parameter's
   setting) and what is wrong with it. */
enum dogpop_problem_subject {
  DOGPOP_SUBJECT_ZONE,      /* field names the count: "marked_unconfined", "m3", ... */
  DOGPOP_SUBJECT_SETTINGS,  /* field names the setting: "TDOG fixed", "CUM lower", ... */
  DOGPOP_SUBJECT_PLAN       /* field names the plan design's: "replicates", "TDOG", ... */
};

typedef struct dogpop_problem {
  int subject;     /* enum dogpop_problem_subject */
  int parameter;   /* for a setting: its parameter; otherwise -1 */
  int survey;      /* for a street count: its survey, 1..5; otherwise 0 */
  char field[64];
  char message[DOGPOP_TEXT_SIZE];
} dogpop_problem;

typedef struct dogpop_problems {
  int count;  /* problems found; only the first DOGPOP_MAX_PROBLEMS are kept */
  dogpop_problem problem[DOGPOP_MAX_PROBLEMS];
} dogpop_problems;

/* Checks the settings alone: every value inside the model's domain, bounds
   in order, fixed and start values inside them, scales normal positive
   numbers, the level inside its range (a problem with field "level").
   Returns the number of problems. */
DOGPOP_ANALYSIS_API int dogpop_check_settings(const dogpop_settings* settings,
                                              dogpop_problems* problems);

/* Checks the zone's counts alone: each a count, and consistent with each
   other (no more marked dogs found than are marked, no more marked dogs on
   the street than are unconfined, ...). Returns the number of problems. */
DOGPOP_ANALYSIS_API int dogpop_check_zone(const dogpop_zone* zone, dogpop_problems* problems);

/* Checks that the zone's counts are counts and agree with each other, that
   the settings make sense, and that the settings fit this zone. Returns the
   number of problems (0: the zone can be analysed). */
DOGPOP_ANALYSIS_API int dogpop_check(const dogpop_zone* zone, const dogpop_settings* settings,
                                     dogpop_problems* problems);

enum dogpop_role {
  DOGPOP_ESTIMATED,
  DOGPOP_FIXED,           /* held by the user */
  DOGPOP_NOT_IDENTIFIED,  /* the data say nothing about it: held at its start */
  /* PSEEN in the survey-detection model: each street survey has its own,
     in the result's street fits; the parameter's value is their mean. */
  DOGPOP_PER_SURVEY
};

/* How one zone will be fitted: every parameter's role, start, bounds and
   scale in natural units. */
typedef struct dogpop_parameter_plan {
  int role;  /* enum dogpop_role */
  double start, lower, upper, scale;
  char why_not_identified[DOGPOP_TEXT_SIZE];
} dogpop_parameter_plan;

typedef struct dogpop_plan {
  dogpop_parameter_plan parameter[DOGPOP_PARAMETER_COUNT];
} dogpop_plan;

/* Returns 0 and fills *setup, or the number of problems found by
   dogpop_check (then *setup is not meaningful). `problems` may be NULL. */
DOGPOP_ANALYSIS_API int dogpop_plan_zone(const dogpop_zone* zone, const dogpop_settings* settings,
                                         dogpop_plan* setup, dogpop_problems* problems);

/* What each end of an interval is, for profile and calibrated ends alike. */
enum dogpop_end_state {
  /* No search: a fixed or unidentified quantity, no intervals asked, a fit
     that did not converge, or a run stopped before the end was reached. */
  DOGPOP_END_NOT_SEARCHED = 0,
  /* Where the statistic meets its cut-off (the profile's drop, or the
     calibrated cut-off). */
  DOGPOP_END_FOUND = 1,
  /* The quantity's bound, still inside: the interval is open on that side. */
  DOGPOP_END_AT_BOUND = 2,
  /* The search gave up short of the cut-off: the end is the farthest value
     known inside, and the true end lies beyond it. */
  DOGPOP_END_NOT_FOUND = 3
};

/* 1 for a character no report shows raw and no reader takes in a text
   field: C0 and C1 controls, DEL, and the invisible format characters that
   reorder, break or hide text (U+061C, U+180E, U+200B..U+200F,
   U+2028..U+202E, U+2060..U+2064, U+2066..U+206F, U+FEFF, U+FFF9..U+FFFB);
   0 for any other code point. */
DOGPOP_ANALYSIS_API int dogpop_is_hidden_character(uint32_t code_point);

/* "not searched", "found", "at bound", "not found"; NULL for anything else. */
DOGPOP_ANALYSIS_API const char* dogpop_end_state_name(int state);

typedef struct dogpop_interval {
  /* 1 when there is an interval (lower and upper hold its ends, each with
     its state below), for profile and calibrated intervals alike; 0 when
     there is none: both ends not searched. */
  int found;
  double lower, upper;
  /* The end's state is DOGPOP_END_AT_BOUND: the interval is open there. */
  int lower_at_bound, upper_at_bound;
  /* Calibrated intervals: each end's Monte Carlo standard error, how far
     it would move with other random draws (0 for an end that does not
     depend on them); NaN for profile intervals. */
  double lower_mc_se, upper_mc_se;
  int lower_end, upper_end;  /* enum dogpop_end_state */
} dogpop_interval;

enum dogpop_on_bound { DOGPOP_INSIDE, DOGPOP_ON_LOWER, DOGPOP_ON_UPPER };

typedef struct dogpop_parameter_result {
  int role;            /* enum dogpop_role */
  double value;        /* estimate, or the value it was held at */
  int has_se;
  double se;           /* from the observed information */
  dogpop_interval interval;  /* interval of the kind result.interval_kind, at result.level */
  int on_bound;        /* enum dogpop_on_bound */
  double lower_bound, upper_bound;
  char note[DOGPOP_TEXT_SIZE];
} dogpop_parameter_result;

typedef struct dogpop_derived_result {
  int has_value;  /* 0 when it depends on what the data cannot tell */
  double value;
  dogpop_interval interval;
  char note[DOGPOP_TEXT_SIZE];
} dogpop_derived_result;

enum dogpop_curve_kind { DOGPOP_CURVE_TDOG, DOGPOP_CURVE_SDOG, DOGPOP_CURVE_TOTAL_DOGS,
                         DOGPOP_CURVE_COUNT };

/* A profile log-likelihood: at each value held, how far the maximised
   log-likelihood lies below the overall maximum. Sorted by value. */
typedef struct dogpop_curve {
  int count;
  double value[DOGPOP_MAX_CURVE_POINTS];
  double drop[DOGPOP_MAX_CURVE_POINTS];
} dogpop_curve;

/* One street survey's counts against what the fitted model expects. */
typedef struct dogpop_street_fit {
  int unmarked, marked;
  double unmarked_expected, unmarked_sd;
  double marked_expected, marked_sd;
  /* The survey's chance of seeing a dog, percent: its own in the
     survey-detection model (on_bound says whether it sits on a bound of
     PSEEN's range), else the zone's PSEEN. */
  double pseen;
  int pseen_on_bound;  /* enum dogpop_on_bound */
} dogpop_street_fit;

/* Whether the street counts spread from survey to survey as the fitted model
   allows: the unmarked and the marked counts' squared deviations from their
   own means over the fitted variances, against chi-square on df degrees of
   freedom (one fewer than the surveys for each kind of count). A small
   p-value says the chance of seeing a dog probably changed between surveys. */
typedef struct dogpop_goodness_of_fit {
  int tested;  /* 0 with fewer than two street surveys used, or nothing to test */
  double statistic;
  int df;
  double p_value;
  char method[64];  /* the test's name, as the reports give it */
  /* The check in a plain sentence, tested or not: "the street counts vary
     from survey to survey as the model allows (p = 0.41)". */
  char text[DOGPOP_TEXT_SIZE];
} dogpop_goodness_of_fit;

/* The rows of the sensitivity table: every pair of the grid. */
#define DOGPOP_SENSITIVITY_ROWS 9

/* The zone at one mark retention and marked sighting ratio. */
typedef struct dogpop_sensitivity_row {
  double mark_retention;  /* percent */
  double marked_sighting_ratio;
  int converged;
  dogpop_derived_result total_dogs;
  dogpop_derived_result coverage_all_dogs;  /* percent */
  int coverage_verdict;  /* enum dogpop_verdict */
  /* In words: "mark retention 90%, marked sighting ratio 1.2: total dogs 512
     (470 to 560), coverage 45.1% (41.2 to 49.0%), below target". */
  char text[DOGPOP_TEXT_SIZE];
} dogpop_sensitivity_row;

/* A zone's coverage of all dogs against the target. Below: the whole
   interval (at the settings' level) lies under the target; above: the whole interval lies over it.
   An interval that reaches the target, even only touching it with one end,
   cannot rule it out: cannot tell; so does a zone without an interval or
   whose fit did not converge. */
enum dogpop_verdict { DOGPOP_BELOW_TARGET, DOGPOP_ABOVE_TARGET, DOGPOP_CANNOT_TELL };

/* "below target", "above target", "cannot tell"; NULL for anything else. */
DOGPOP_ANALYSIS_API const char* dogpop_verdict_text(int verdict);

/* What a warning is about, as data; each warning's text and the plain
   words are made from these. Hosts may meet kinds added later: a kind they
   do not know still has its text. */
enum dogpop_warning_kind {
  /* The fit from `starts` spread starts reached `count` lower maxima besides
     the best, up to `value` below it in log-likelihood. */
  DOGPOP_WARNING_SEVERAL_MAXIMA,
  /* A profile went higher than the fit again after the refit from there. */
  DOGPOP_WARNING_HIGHER_MAXIMUM_TWICE,
  /* `parameter`'s estimate sits on its `end` bound, `value`; for PSEEN in
     the survey-detection model, street survey number `count`'s own chance. */
  DOGPOP_WARNING_ON_BOUND,
  /* The observed information is singular: no standard errors. */
  DOGPOP_WARNING_SINGULAR_INFORMATION,
  /* PSEEN (`parameter`) on its upper bound (`value`): the profile intervals
     of SDOG and total dogs may be too narrow; calibrated ones hold. */
  DOGPOP_WARNING_PROFILE_MAY_BE_SHORT,
  /* `parameter`'s interval runs to its `end` bound, `value`. */
  DOGPOP_WARNING_OPEN_END,
  /* The `end` end of `parameter`'s or `derived`'s interval was not found:
     the profile had dropped only `drop` of `target` at `value`. */
  DOGPOP_WARNING_END_NOT_FOUND,
  /* The street counts spread more from survey to survey than the model
     allows: `statistic` on `count` degrees of freedom, p-value `value`. */
  DOGPOP_WARNING_STREET_COUNTS_SPREAD,
  /* The `end` end of coverage of all dogs (`derived`), `value`, lies within
     twice its Monte Carlo standard error `error` of the target `target`:
     the verdict rests on the random draws. */
  DOGPOP_WARNING_VERDICT_ON_DRAWS
};

/* Which end of a range or interval. */
enum dogpop_end { DOGPOP_NO_END, DOGPOP_LOWER_END, DOGPOP_UPPER_END };

typedef struct dogpop_warning {
  int kind;       /* enum dogpop_warning_kind */
  int parameter;  /* DOGPOP_TDOG .. DOGPOP_PSEEN, or -1 */
  int derived;    /* DOGPOP_TOTAL_DOGS .., or -1 */
  int end;        /* enum dogpop_end */
  double value, drop, target;
  int count, starts;
  double statistic, error;
} dogpop_warning;

/* The kind's key as reports write it: "several maxima", "higher maximum
   twice", "on bound", "singular information", "profile may be short",
   "open end", "end not found", "street counts spread", "verdict on draws";
   NULL for anything else. */
DOGPOP_ANALYSIS_API const char* dogpop_warning_kind_name(int kind);

typedef struct dogpop_result {
  int fitted;       /* something was estimated */
  int converged;
  int ifail;        /* the minimiser's status */
  char status[DOGPOP_TEXT_SIZE];
  int warning_count;  /* only the first DOGPOP_MAX_WARNINGS are kept */
  char warning[DOGPOP_MAX_WARNINGS][DOGPOP_TEXT_SIZE];
  double log_likelihood;
  double aic;
  int estimated;               /* parameters estimated (each survey's own chance counts one) */
  int model;                   /* enum dogpop_model the zone was fitted with: base or survey detection */
  /* The AIC of each model fitted to the zone: both where the settings'
     model is auto; aic above is the one kept. */
  int has_aic_base, has_aic_survey_detection;
  double aic_base, aic_survey_detection;
  /* The model and both AICs in words, as every report says them: "model
     survey-detection (each street survey its own chance of seeing a dog);
     AIC 101.43, the base model's 103.39"; "" where the base model alone
     was fitted. */
  char model_text[DOGPOP_TEXT_SIZE];
  int evaluations;             /* of the fit itself */
  int interval_evaluations;    /* of the profiles' search for the interval ends, and the calibration */
  int curve_evaluations;       /* of the profiles' further points, drawn as curves */
  int interval_kind;           /* enum dogpop_interval_kind of every interval below */
  dogpop_parameter_result parameter[DOGPOP_PARAMETER_COUNT];
  dogpop_derived_result derived[DOGPOP_DERIVED_COUNT];
  /* Inverse observed information over the estimated parameters inside their
     bounds, natural units; rows and columns of the others are 0. */
  int has_covariance;
  double covariance[DOGPOP_PARAMETER_COUNT][DOGPOP_PARAMETER_COUNT];
  dogpop_curve curve[DOGPOP_CURVE_COUNT];  /* filled when settings.curves */
  int street_count;
  dogpop_street_fit street[DOGPOP_MAX_SURVEYS];
  double coverage_target;  /* the settings' target, percent */
  int coverage_verdict;    /* enum dogpop_verdict */
  /* The warnings above in plain words, for readers who are not
     statisticians: what is uncertain and what would settle it. */
  int plain_warning_count;  /* only the first DOGPOP_MAX_WARNINGS are kept */
  char plain_warning[DOGPOP_MAX_WARNINGS][DOGPOP_TEXT_SIZE];
  double level;         /* of the intervals, as the settings gave it */
  double profile_drop;  /* their drop below the maximum: dogpop_profile_drop(level) */
  dogpop_goodness_of_fit goodness_of_fit;
  /* Calibrated intervals: the seed and the replicates their draws came
     from, as the settings gave them (replicates 0 for other kinds). */
  uint64_t seed;
  int replicates;
  /* Where the street surveys are left out of the fit (no marked dog counted
     on them, or none unconfined): a one-sided bound of total dogs from the
     street counts, and the coverage of all dogs it allows at most; the
     verdict follows from the latter. */
  int has_street_bound;
  double total_dogs_at_least;
  double coverage_all_dogs_at_most;  /* percent */
  /* The corrections the zone was fitted with: percent, and the ratio. */
  double mark_retention;
  double marked_sighting_ratio;
  /* warning[i] as data: the first warning_count (at most DOGPOP_MAX_WARNINGS). */
  dogpop_warning warning_detail[DOGPOP_MAX_WARNINGS];
  /* Filled when settings.sensitivity; sensitivity_count 0 otherwise. */
  int sensitivity_count;
  dogpop_sensitivity_row sensitivity[DOGPOP_SENSITIVITY_ROWS];
} dogpop_result;

/* Checks, plans and analyses one zone. Returns 0 with *result filled, or
   the number of problems found (then *result says nothing; `problems`, which
   may be NULL, holds them). */
DOGPOP_ANALYSIS_API int dogpop_analyse_zone(const dogpop_zone* zone,
                                            const dogpop_settings* settings,
                                            dogpop_result* result, dogpop_problems* problems);

/* The log-likelihood of the zone's counts at natural values (dogs, percent).
   Values outside the model's domain (TDOG above 0, SDOG 0 or more, shares
   0 to 100, all finite) give NaN, and so do counts that dogpop_check
   refuses; values the counts rule out give -infinity. */
DOGPOP_ANALYSIS_API double dogpop_log_likelihood(const dogpop_zone* zone,
                                                 const double values[DOGPOP_PARAMETER_COUNT]);

/* The minimiser's status in plain words. */
DOGPOP_ANALYSIS_API const char* dogpop_status_text(int ifail);

/* True when the status counts as converged. */
DOGPOP_ANALYSIS_API int dogpop_status_converged(int ifail);

DOGPOP_ANALYSIS_API int dogpop_analysis_abi_version(void);

/* The layout of the blocks the library's FUNCT1 and N_E04JYF read, and the
   workspace lengths that always suffice for N_E04JYF, as the DOGPOP_
   constants of its header state them, for hosts that call the library
   without reading that header (through ctypes, say). Positions count from 1. */
typedef struct dogpop_block_layout {
  int block_size;           /* IUSER and USER alike */
  int first_data_position;  /* IUSER(8): MARKED_CONFINED, then .. ISURV */
  int counter_position;     /* IUSER(100): the evaluation counter */
  int entry_slots;          /* USER(4p-3) .. USER(4p): parameter p's entry */
  int scaled_size;          /* the declared size of XC, BL and BU */
  int max_street_surveys;
  int traced_below;         /* a call leaving the counter below this is traced */
  int integer_workspace;    /* IW, LIW */
  int real_workspace;       /* W, LW */
} dogpop_block_layout;
DOGPOP_ANALYSIS_API void dogpop_get_block_layout(dogpop_block_layout* layout);

/* For measurements: what every fit in this process has spent inside the
   minimiser so far (its objective included), on every thread. */
typedef struct dogpop_minimiser_usage {
  long long nanoseconds, evaluations, calls;
} dogpop_minimiser_usage;
DOGPOP_ANALYSIS_API void dogpop_usage(dogpop_minimiser_usage* usage);


/* ---- Survey files: one zone a row, as spreadsheets and survey apps write them ----
 *
 * A header row names the columns (any case, blanks around names ignored):
 * zone, marked_confined, marked_unconfined, smc, smucv, smucuv, sumc,
 * sumucv, sumucuv, and k1,m1 .. k5,m5 for the street surveys filled in.
 * Optional columns give a zone settings of its own: fix_TDOG .. fix_PSEEN
 * hold that parameter at the cell's value, mark_retention (percent) and
 * marked_sighting_ratio are its known corrections; an empty cell leaves the
 * run's setting. Each value is checked as the run's own would be.
 * ',' or ';' between fields (whichever the header row holds more of),
 * fields quoted with '"', LF, CRLF or CR line ends, an optional UTF-8
 * byte-order mark; a text that is not UTF-8 is read as Windows-1252. Rows
 * with every field empty (Excel's formatted blank rows) are skipped. Every
 * count is a plain decimal whole number; every zone is checked as
 * dogpop_check_zone checks it. The file either gives its zones or every
 * problem found in it, never both: a fit starts on a file that is whole.
 *
 * The reader allocates the handle it returns, which holds the zones or the
 * problems; every text it hands out stays valid until
 * dogpop_survey_file_free. A handle is read by one thread at a time;
 * separate handles are independent. */

typedef struct dogpop_survey_file dogpop_survey_file;

/* Largest file the reader takes, and longest line: a hundred thousand zones
   take under 10 MiB; the rest leaves room for notes in extra columns. */
#define DOGPOP_SURVEY_FILE_MAX_BYTES (((uint64_t)256) << 20)
#define DOGPOP_SURVEY_FILE_MAX_LINE_BYTES (((uint64_t)1) << 20)

/* The settings a survey file gives one zone: each counts only with its flag. */
typedef struct dogpop_zone_settings {
  int has_fixed[DOGPOP_PARAMETER_COUNT];
  double fixed[DOGPOP_PARAMETER_COUNT];
  int has_mark_retention, has_marked_sighting_ratio;
  double mark_retention;  /* percent */
  double marked_sighting_ratio;
} dogpop_zone_settings;

typedef struct dogpop_survey_zone {
  const char* name;  /* UTF-8, NUL-terminated; name_size bytes, which may include a NUL */
  size_t name_size;
  int64_t line;      /* the line the zone's row starts on, from 1 */
  dogpop_zone counts;
  dogpop_zone_settings own;  /* from the optional columns; all flags 0 without them */
} dogpop_survey_zone;

/* The run's settings for one zone: the zone's own values replace the run's
   (a zone's fixed CUM wins over the run's fixed or free CUM; its mark
   retention over the run's). Returns 1 when the zone has any of its own,
   else 0 with *settings unchanged. */
DOGPOP_ANALYSIS_API int dogpop_apply_zone_settings(const dogpop_zone_settings* own,
                                                   dogpop_settings* settings);

/* The zone's own settings in words, as every report shows them ("CUM fixed
   at 30, mark retention 90%"); "" when it has none. */
DOGPOP_ANALYSIS_API void dogpop_zone_settings_text(const dogpop_zone_settings* own,
                                                  char text[DOGPOP_TEXT_SIZE]);

typedef struct dogpop_file_problem {
  /* From 1; column as the spreadsheet counts them (1 is A), 0 when the
     problem is the whole line's. Both 0 when the file could not be read at
     all (missing, a directory, over a limit, a workbook in place of CSV). */
  int64_t line, column;
  /* UTF-8, NUL-terminated; a value quoted from the file may hold a NUL, so
     each comes with its size in bytes. */
  const char* message;  /* "smc is empty" */
  size_t message_size;
  const char* text;     /* "NAME: line 7, column F `m2`: message"; the message alone when line is 0 */
  size_t text_size;
} dogpop_file_problem;

/* Reads the file at `path`, which also names it in the problems. NULL only
   when memory ran out. */
DOGPOP_ANALYSIS_API dogpop_survey_file* dogpop_read_survey_file(const char* path);

/* Reads `size` bytes of text from memory (NUL bytes included), named `name`
   in the problems (NULL: "input"). NULL only when memory ran out. */
DOGPOP_ANALYSIS_API dogpop_survey_file* dogpop_read_survey_text(const char* text, size_t size,
                                                               const char* name);

/* Ways of reading, or'ed together into `flags`. A row whose zone name says
   it totals the zones ("TOTAL", "Sum", "All", or the same in French,
   Spanish or Portuguese) or whose counts are the other rows' sums is left
   out, with a note, unless DOGPOP_SURVEY_KEEP_TOTAL_ROWS is given. */
#define DOGPOP_SURVEY_KEEP_TOTAL_ROWS 1u
/* The file is checked whole in a first reading (every problem and note,
   and the zone count, as without the flag) but no zone is kept: a fit run
   (dogpop_fit_survey_file) reads the zones again, one at a time, and
   dogpop_survey_zone_at gives a zone only inside the run's call for it. A
   file of a hundred thousand zones then takes the memory of a hundred. */
#define DOGPOP_SURVEY_ZONES_ON_DEMAND 2u
DOGPOP_ANALYSIS_API dogpop_survey_file* dogpop_read_survey_file_with(const char* path,
                                                                    unsigned flags);
DOGPOP_ANALYSIS_API dogpop_survey_file* dogpop_read_survey_text_with(const char* text, size_t size,
                                                                    const char* name,
                                                                    unsigned flags);

/* Releases the handle and every text it handed out; NULL is ignored. */
DOGPOP_ANALYSIS_API void dogpop_survey_file_free(dogpop_survey_file* file);

/* Problems kept of a file: the first this many in the file's order and,
   when there were more, one last problem at the first of those left out
   saying how many more there were ("and 4,770,000 more problems ..."): a
   file of millions of bad rows holds no message for each. */
#define DOGPOP_SURVEY_FILE_KEPT_PROBLEMS 300

/* Zones read (0 when there are problems) and problems kept. */
DOGPOP_ANALYSIS_API size_t dogpop_survey_zone_count(const dogpop_survey_file* file);
DOGPOP_ANALYSIS_API size_t dogpop_survey_problem_count(const dogpop_survey_file* file);

/* Zone or problem number `index` (from 0), in the file's order. Returns 0,
   or 1 with *out cleared when there is no such zone or problem (or, for a
   file read with DOGPOP_SURVEY_ZONES_ON_DEMAND, when no fit run is handing
   zone `index` to the caller on this thread). */
DOGPOP_ANALYSIS_API int dogpop_survey_zone_at(const dogpop_survey_file* file, size_t index,
                                              dogpop_survey_zone* out);
DOGPOP_ANALYSIS_API int dogpop_survey_problem_at(const dogpop_survey_file* file, size_t index,
                                                 dogpop_file_problem* out);

/* The first line that was not UTF-8 when the file was read as Windows-1252,
   else 0; and the note to show then ("NAME: line 3 is not UTF-8: the file
   is read as Windows-1252"), else "". */
DOGPOP_ANALYSIS_API int64_t dogpop_survey_windows1252_line(const dogpop_survey_file* file);
DOGPOP_ANALYSIS_API const char* dogpop_survey_encoding_note(const dogpop_survey_file* file);

/* Every note a front end shows, one a line: the encoding's, then one per
   row left out ("NAME: line 42: zone "TOTAL" is left out as a total of the
   other zones: its name says so ..."); "" when there is none. And the
   number of rows left out. */
DOGPOP_ANALYSIS_API const char* dogpop_survey_notes(const dogpop_survey_file* file);
DOGPOP_ANALYSIS_API size_t dogpop_survey_left_out_count(const dogpop_survey_file* file);

/* ',' or ';', the separator the file's header row uses: a results table
   written back for the same spreadsheet takes it (and with ';' the decimal
   comma that spreadsheet's locale reads). */
DOGPOP_ANALYSIS_API int dogpop_survey_separator(const dogpop_survey_file* file);

/* ---- Simulation: a zone's field data drawn from the model ----
 *
 * For planning surveys before any data exist (and for measuring fits on
 * data whose truth is known). Seeded: the same seed and replicate give the
 * same counts on every platform and compiler, and replicate r does not
 * depend on which other replicates are drawn or on which thread, so work
 * shared out by replicate gives the same results for any number of jobs.
 * Replicate r holds the same dogs whatever the design, so designs simulated
 * with one seed are compared on the same zones. */

/* What the zone holds. Shares in percent, 0 to 100. */
typedef struct dogpop_population {
  int tdog;               /* dogs kept by compounds, at least 1 */
  int sdog;               /* street dogs, 0 or more */
  double marked_percent;  /* share of compound dogs marked before the surveys */
  double cum, cm, uov, pseen;
  /* How far each street survey's chance of seeing a dog strays from PSEEN
     (weather, hour, team), percent 0 to 100: survey by survey, PSEEN times a
     factor drawn evenly from 1 - spread to 1 + spread (at most 99 %).
     0: the same chance on every survey, the base model's assumption. */
  double pseen_spread;
} dogpop_population;

/* How the unconfined compound dogs out on the street behave from one street
   survey to the next. */
enum dogpop_roaming {
  DOGPOP_ROAMING_ANEW,  /* every day each is out with chance UOV afresh: the model's assumption */
  DOGPOP_ROAMING_SAME   /* the dogs out on the compound survey's day are out every day */
};

/* Largest TDOG and SDOG a simulation accepts: it draws dog by dog. */
#define DOGPOP_MAX_SIMULATED_DOGS 1000000

/* The marked dogs of a population: marked_percent of TDOG, rounded to the
   nearest whole dog (halves away from zero). -1 for a population
   dogpop_simulate_zone refuses. */
DOGPOP_ANALYSIS_API int dogpop_marked_dogs(const dogpop_population* population);

/* Fills *out with replicate number `replicate` of the series `seed`: the
   marking records, a compound survey seeing compound_survey_percent of the
   compound dogs (0..100) and `street_surveys` street surveys (0..5), with
   `roaming` one of enum dogpop_roaming. Returns 0, or 1 with *out untouched
   when an argument is outside those ranges (a TDOG or SDOG outside
   0..DOGPOP_MAX_SIMULATED_DOGS or TDOG 0, a share outside 0..100). */
DOGPOP_ANALYSIS_API int dogpop_simulate_zone(const dogpop_population* population,
                                             int street_surveys, double compound_survey_percent,
                                             int roaming, uint64_t seed, uint64_t replicate,
                                             dogpop_zone* out);


/* ---- Plans: which survey design gives estimates precise enough ----
 *
 * Before any survey: every candidate design (each number of street surveys
 * with each share of compound dogs the compound survey sees) is simulated
 * `replicates` times from the population (dogpop_simulate_zone), each
 * simulated zone fitted as dogpop_analyse_zone fits a survey file's zone,
 * and the fits summarised design by design: for TDOG, SDOG, total dogs and
 * the coverage of all dogs, the median estimate, the bias, the median width
 * of the intervals and how often they held the truth. The cheapest design
 * that meets the target is recommended. `dogpop plan` reports the same.
 * The summaries are the same for any number of jobs. */

#define DOGPOP_MAX_PLAN_SHARES 100       /* compound-survey shares a plan compares */
#define DOGPOP_MAX_PLAN_REPLICATES 100000
/* Most fits (designs times replicates) a plan runs: about five hours on one
   core. A larger plan is refused before it starts. */
#define DOGPOP_MAX_PLAN_FITS 1000000LL
#define DOGPOP_MAX_PLAN_WARNINGS 2

typedef struct dogpop_plan_design {
  dogpop_population population;
  int street_survey_count;                 /* candidates, 1..DOGPOP_MAX_SURVEYS, each listed once */
  int street_surveys[DOGPOP_MAX_SURVEYS];  /* each 1..DOGPOP_MAX_SURVEYS */
  int compound_share_count;                /* 1..DOGPOP_MAX_PLAN_SHARES, each listed once */
  double compound_survey_percent[DOGPOP_MAX_PLAN_SHARES];  /* each above 0, at most 100 */
  int replicates;  /* per design, 1..DOGPOP_MAX_PLAN_REPLICATES */
  uint64_t seed;   /* of the simulation, and of calibrated intervals' draws; at most 2^63 - 1 */
  int roaming;     /* enum dogpop_roaming */
  int intervals;   /* DOGPOP_PROFILE_INTERVALS or DOGPOP_CALIBRATED_INTERVALS */
  int model;       /* enum dogpop_model the fits take; DOGPOP_DEFAULT_MODEL by default */
  int has_dogs_per_compound;
  double dogs_per_compound;  /* at least 0.01: compound surveys also in compounds to visit */
  int has_target_width;
  double target_width_percent;  /* of total dogs' interval, percent of the truth, above 0 */
  int has_costs;
  double street_survey_cost;            /* per street survey, 0 or more */
  double compound_survey_percent_cost;  /* per percent of compound dogs surveyed, 0 or more */
} dogpop_plan_design;

/* The defaults a design file leaves out: 500 replicates, seed 1, roaming
   anew, profile intervals; no candidates, target, costs or compound size. */
DOGPOP_ANALYSIS_API void dogpop_default_plan_design(dogpop_plan_design* design);

enum dogpop_plan_quantity {
  DOGPOP_PLAN_TDOG, DOGPOP_PLAN_SDOG, DOGPOP_PLAN_TOTAL_DOGS, DOGPOP_PLAN_COVERAGE_ALL_DOGS,
  DOGPOP_PLAN_QUANTITY_COUNT
};

/* One quantity over a design's replicates; each value counts only with its flag. */
typedef struct dogpop_plan_quantity_summary {
  double truth;
  double usable_percent;  /* replicates whose fit was usable and gave its interval, of all */
  int has_estimate;       /* some replicate was usable */
  double median_estimate;
  int has_bias;           /* and the truth is not 0 */
  double bias_percent;    /* mean estimate over truth, minus one */
  int has_width;          /* some replicate gave an interval, and the truth is not 0 */
  double median_width_percent;  /* of the truth */
  int has_width_range;    /* the Monte Carlo 95% range of that median */
  double median_width_low_percent, median_width_high_percent;
  int has_coverage;       /* some replicate gave an interval */
  double coverage_percent;        /* intervals holding the truth, of all replicates */
  double coverage_se_percent;     /* its Monte Carlo standard error */
  double held_of_usable_percent;  /* the same share among the intervals given */
} dogpop_plan_quantity_summary;

typedef struct dogpop_design_summary {
  int street_surveys;
  double compound_survey_percent;
  int replicates, usable, not_identified, not_converged;
  dogpop_plan_quantity_summary quantity[DOGPOP_PLAN_QUANTITY_COUNT];
  int has_cost;
  double cost;
  int has_compounds_to_visit;
  double compounds_to_visit;
  int meets_target;
  /* The target width lies within the Monte Carlo range of total dogs'
     median width: whether the design meets it is not settled. */
  int borderline;
  /* No longer given (always 0), kept so the layout stays: the number moved
     with the seed by a factor of hundreds. `settle` says it in words. */
  int has_replicates_to_settle;
  long long replicates_to_settle;
  char label[128];                 /* "3 street surveys, compound survey of 20%" */
  /* Whether these replicates settle the design's verdict against the width
     target, in words ("" without a target). */
  char settle[DOGPOP_TEXT_SIZE];
  char coverage_flag[DOGPOP_TEXT_SIZE];  /* "" or which intervals are too narrow, in words */
  char usable_flag[DOGPOP_TEXT_SIZE];    /* "" or which quantities are too often missing */
} dogpop_design_summary;

typedef struct dogpop_plan_summary {
  int design_count;  /* in report order: fewest street surveys, then smallest compound survey */
  /* Design numbers (from 0), or -1: the design to use; when none meets the
     target, the closest miss; when the recommended one is borderline, the
     cheapest that meets the target clear of Monte Carlo error. */
  int recommended, closest, settled;
  double truth[DOGPOP_PLAN_QUANTITY_COUNT];
  /* For TDOG and SDOG, when no design gives them an interval narrow enough
     to be of use: a sentence saying so. */
  int warning_count;
  char warning[DOGPOP_MAX_PLAN_WARNINGS][DOGPOP_TEXT_SIZE];
} dogpop_plan_summary;

/* What a run reports as it goes: called from the run's threads, once per
   finished task (a zone, a simulated replicate), `done` of `total`. */
typedef void (*dogpop_progress_function)(void* context, size_t done, size_t total);

typedef struct dogpop_run_options {
  int jobs;  /* tasks at once; 0 or less: one per hardware thread */
  dogpop_progress_function progress;  /* NULL: none */
  void* progress_context;
  /* When not NULL and *stop becomes nonzero, the run ends soon; its results
     are then not to be used. */
  const volatile int* stop;
} dogpop_run_options;

typedef struct dogpop_plan_run dogpop_plan_run;

/* Checks the design (a problem names its field: "replicates",
   "street_surveys", ...). Returns the number of problems. */
DOGPOP_ANALYSIS_API int dogpop_check_plan_design(const dogpop_plan_design* design,
                                                 dogpop_problems* problems);

/* Runs the plan: NULL with the problems when dogpop_check_plan_design
   refuses the design (`problems` may be NULL) or when memory ran out; else a
   handle holding the summaries, released by dogpop_plan_run_free. `options`
   may be NULL. */
DOGPOP_ANALYSIS_API dogpop_plan_run* dogpop_run_plan(const dogpop_plan_design* design,
                                                     const dogpop_run_options* options,
                                                     dogpop_problems* problems);
DOGPOP_ANALYSIS_API void dogpop_plan_run_free(dogpop_plan_run* run);
DOGPOP_ANALYSIS_API void dogpop_plan_run_summary(const dogpop_plan_run* run,
                                                 dogpop_plan_summary* out);
/* Design number `index` (from 0). Returns 0, or 1 with *out cleared when
   there is no such design. */
DOGPOP_ANALYSIS_API int dogpop_plan_run_design(const dogpop_plan_run* run, size_t index,
                                               dogpop_design_summary* out);


/* ---- Fit runs: every zone of a survey file, or of an array, on several threads ----
 *
 * The settings are checked once and every zone against them before any is
 * fitted (a survey file's zones had their counts checked as it was read);
 * then `options.jobs` zones are fitted at once and each result handed to
 * `each`, on the caller's thread, as soon as it and every zone before it are
 * done: in input order, whatever the jobs. At most a few results per job
 * wait to be handed over, so a run holds the same memory for a hundred zones
 * as for a hundred thousand. The results are dogpop_analyse_zone's. */

/* Called once per zone, in input order, `index` from 0: with `result` (and
   `problems` NULL) for a zone fitted, or with `problems` (and `result` NULL)
   for a zone the settings do not fit, found before anything is fitted. Both
   live until the call returns. Returning nonzero ends the run. */
typedef int (*dogpop_zone_function)(void* context, size_t index, const dogpop_result* result,
                                    const dogpop_problems* problems);

enum dogpop_run_status {
  DOGPOP_RUN_DONE = 0,  /* every zone fitted and handed over */
  /* Nothing fitted: the settings are refused (their problems in *problems)
     or some zones are (each handed over with its problems). */
  DOGPOP_RUN_REFUSED = 1,
  /* *options.stop became nonzero or `each` returned nonzero: the run ended
     early, and the zones handed over are all it gives. */
  DOGPOP_RUN_STOPPED = 2
};

/* Fits every zone of a survey file read without problems, each with its own
   settings from the file in place of the run's (dogpop_apply_zone_settings).
   Returns enum dogpop_run_status; `options` and `problems` may be NULL. The settings'
   own stop flag, when set, also ends calibrated intervals in flight. */
DOGPOP_ANALYSIS_API int dogpop_fit_survey_file(const dogpop_survey_file* file,
                                               const dogpop_settings* settings,
                                               const dogpop_run_options* options,
                                               dogpop_zone_function each, void* context,
                                               dogpop_problems* problems);

/* The same for `count` zones of an array, whose counts are checked too. */
DOGPOP_ANALYSIS_API int dogpop_fit_zones(const dogpop_zone* zones, size_t count,
                                         const dogpop_settings* settings,
                                         const dogpop_run_options* options,
                                         dogpop_zone_function each, void* context,
                                         dogpop_problems* problems);

#ifdef __cplusplus
}
#endif

#endif
