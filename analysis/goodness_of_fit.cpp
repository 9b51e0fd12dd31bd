/*
 * Tests whether one zone's street counts spread more between surveys than the fit allows, and
 * words the outcome. street_spread_test adds the terms series_term gives for the unmarked and the
 * marked counts and turns the sum into a p-value. goodness_of_fit_sentence takes that result, or
 * its absence, and returns the text.
 */
#include "analysis/goodness_of_fit.h"

#include <cmath>

#include "analysis/quantiles.h"
#include "dogpop_text/number_text.h"

namespace dogpop_analysis {
namespace {

// One series of counts: its squared deviations from their mean over the
// fitted variance, and the degrees of freedom it adds (one fewer than the
// counts, the mean being their own).
struct SeriesTerm {
  double statistic = 0;
  int df = 0;
};

template <class Count>
SeriesTerm series_term(const std::vector<StreetSurveyFit>& street, Count count, double sd) {
  const int n = static_cast<int>(street.size());
  double mean = 0;
  for (const StreetSurveyFit& s : street) mean += count(s);
  mean /= n;
  double squares = 0;
  for (const StreetSurveyFit& s : street) squares += (count(s) - mean) * (count(s) - mean);
  SeriesTerm t;
  if (sd > 0) {
    // Counts 4, 6 and 8 with sd 2 have mean 6 and squares 8: statistic 2 on 2 degrees of freedom.
    t.statistic = squares / (sd * sd);
    t.df = n - 1;
  } else if (squares > 0) {
    t.statistic = INFINITY;
    t.df = n - 1;
  }
  return t;
}

}  // namespace

std::optional<GoodnessOfFit> street_spread_test(const std::vector<StreetSurveyFit>& street) {
  // This also keeps series_term from dividing by zero surveys.
  if (street.size() < 2) return std::nullopt;
  // The first survey's sd serves them all, since the model gives a zone's counts one variance.
  const SeriesTerm unmarked = series_term(
      street, [](const StreetSurveyFit& s) { return double(s.unmarked); }, street[0].unmarked_sd);
  const SeriesTerm marked = series_term(
      street, [](const StreetSurveyFit& s) { return double(s.marked); }, street[0].marked_sd);
  GoodnessOfFit g;
  g.statistic = unmarked.statistic + marked.statistic;
  g.df = unmarked.df + marked.df;
  // Both fitted variances are 0 and no count differs.
  if (g.df == 0) return std::nullopt;
  g.p_value = chi_square_upper_tail(g.statistic, g.df);
  g.method = kStreetSpreadMethod;
  return g;
}

std::string goodness_of_fit_sentence(const std::optional<GoodnessOfFit>& test) {
  if (!test) {
    return "whether the street counts fit the model cannot be tested: that takes two or more "
           "street surveys used in the fit";
  }
  const std::string p = dogpop_text::significant(test->p_value, 2);
  // The unrounded p decides: 0.0496 raises the alarm though two digits round it to 0.050.
  if (test->p_value < kGoodnessOfFitAlarm) {
    return std::string("the street counts vary more from survey to survey than the model allows "
                       "(p = ") + p + "): detection probably changed between surveys";
  }
  return std::string("the street counts vary from survey to survey as the model allows (p = ") + p + ")";
}

}  // namespace dogpop_analysis
