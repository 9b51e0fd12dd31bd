// Whether a zone's street counts vary from survey to survey as the fitted
// model allows. The model's street counts of one zone are independent draws
// with one mean and one variance; the fit matches their means, so what the
// counts can still test is their spread: the unmarked and the marked counts'
// squared deviations from their own means, over the variances the fit
// gives them, compared with chi-square (an index-of-dispersion test).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/zone_result.h"

namespace dogpop_analysis {

// The reports' name of the test.
constexpr const char* kStreetSpreadMethod = "dispersion of the street counts, chi-square";

// Below this p-value the zone is warned that its counts do not fit.
constexpr double kGoodnessOfFitAlarm = 0.05;

// The test of the counts in `street` (one entry per survey, with the fit's
// standard deviations), or nothing with fewer than two surveys or where no
// count has a spread to test. A series whose fitted variance is 0 (no marked
// unconfined dog: every marked count is 0) adds nothing unless its counts
// differ, which the fit rules out (then the statistic is infinite, p = 0).
std::optional<GoodnessOfFit> street_spread_test(const std::vector<StreetSurveyFit>& street);

// The check in one plain sentence, without a final stop: "the street counts
// vary from survey to survey as the model allows (p = 0.41)", or, below the
// alarm, that they vary more and what that means; where nothing could be
// tested, why.
std::string goodness_of_fit_sentence(const std::optional<GoodnessOfFit>& test);

// The same for a zone fitted with each street survey's own chance, which
// allows the counts to differ between surveys: nothing is left to test.
constexpr const char* kSurveyDetectionSentence =
    "each street survey was fitted with its own chance of seeing a dog, so the counts may differ "
    "from survey to survey";

}  // namespace dogpop_analysis
