// One zone's field data inside the analysis: the counts of a dogpop_zone
// (the one type a zone's counts have in every layer) with the known
// corrections and the sums the model needs.
#pragma once

#include "dogpop.h"
#include "dogpop_analysis.h"

namespace dogpop_analysis {

constexpr int kMaxSurveys = DOGPOP_MAX_SURVEYS;
// The library's limit, which the likelihood's is tied to: one number of
// street surveys from the likelihood up to every front end.
static_assert(kMaxSurveys == DOGPOP_MAX_STREET_SURVEYS, "one limit on street surveys");

struct ZoneData : dogpop_zone {
  ZoneData() : dogpop_zone{} {}
  // Known corrections the data cannot tell (campaigns measure them apart):
  // the share of marked dogs still recognised as marked on the street (one
  // whose mark is lost is counted as unmarked), and a marked dog's chance of
  // being counted on the street over an unmarked one's. 1 and 1: the model's
  // own assumption, whose likelihood is LOGLIK's.
  double mark_retention = 1;
  double marked_sighting_ratio = 1;
  bool corrected() const { return mark_retention != 1 || marked_sighting_ratio != 1; }
  // The survey-detection model: each street survey its own chance of seeing
  // a dog, each within these bounds (percent); otherwise one for all.
  bool survey_detection = false;
  double survey_pseen_lower = 0, survey_pseen_upper = 100;

  // Checked input keeps these sums inside the 32-bit range.
  int marked() const { return marked_confined + marked_unconfined; }
  int marked_in_compounds() const { return smc + smucv + smucuv; }
  int unmarked_in_compounds() const { return sumc + sumucv + sumucuv; }
  int compound_total() const { return marked_in_compounds() + unmarked_in_compounds(); }
};

// The counts of `zone`; street surveys beyond its number are left at 0.
ZoneData zone_data(const dogpop_zone& zone);

// `zone` with its street surveys left out.
ZoneData without_street_surveys(const ZoneData& zone);

}  // namespace dogpop_analysis
