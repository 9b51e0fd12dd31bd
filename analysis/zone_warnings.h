// What the analysis of a zone warns of, as data: the kind of warning, the
// quantity and end it is about and the numbers that go with it. The words,
// technical and plain, are made from these at the C interface alone, so no
// warning is ever found, counted or removed by its text.
#pragma once

#include "dogpop_analysis.h"

namespace dogpop_analysis {

enum class WarningKind {
  // The fit from spread starts reached lower maxima besides the best.
  kSeveralMaxima = DOGPOP_WARNING_SEVERAL_MAXIMA,
  // A profile went higher than the fit again after the refit from there.
  kHigherMaximumTwice = DOGPOP_WARNING_HIGHER_MAXIMUM_TWICE,
  // A parameter's estimate sits on one of its bounds.
  kOnBound = DOGPOP_WARNING_ON_BOUND,
  // The observed information cannot be inverted.
  kSingularInformation = DOGPOP_WARNING_SINGULAR_INFORMATION,
  // PSEEN on its upper bound: the profile intervals of SDOG and total dogs
  // may fall short of their level.
  kProfileMayBeShort = DOGPOP_WARNING_PROFILE_MAY_BE_SHORT,
  // An interval runs to the parameter's bound.
  kOpenEnd = DOGPOP_WARNING_OPEN_END,
  // The search gave up on an end short of the drop it asks.
  kEndNotFound = DOGPOP_WARNING_END_NOT_FOUND,
  // The street counts spread more from survey to survey than the model allows.
  kStreetCountsSpread = DOGPOP_WARNING_STREET_COUNTS_SPREAD,
  // An end of coverage's calibrated interval lies within twice its Monte
  // Carlo error of the target: other draws could change the verdict.
  kVerdictOnDraws = DOGPOP_WARNING_VERDICT_ON_DRAWS,
};

// Which end of a range or interval, if any.
enum class Side { kNone = DOGPOP_NO_END, kLower = DOGPOP_LOWER_END, kUpper = DOGPOP_UPPER_END };

constexpr int kNoQuantity = -1;

struct Warning {
  WarningKind kind = WarningKind::kSeveralMaxima;
  int parameter = kNoQuantity;  // the parameter it is about, if any
  int derived = kNoQuantity;    // or the derived quantity
  Side end = Side::kNone;
  // The bound (on a bound, an open end), the farthest value known inside (an
  // end not found), how far below the best the lower maxima reach, or a
  // test's p-value.
  double value = 0;
  // An end not found: the drop the profile had reached there, of `target`.
  // The verdict on the draws: the end's distance to the coverage `target`.
  double drop = 0, target = 0;
  // Several maxima: `count` lower ones, from `starts` starts. A test: its
  // statistic on `count` degrees of freedom.
  int count = 0, starts = 0;
  double statistic = 0;
  double error = 0;  // the verdict on the draws: the end's Monte Carlo standard error
};

}  // namespace dogpop_analysis
