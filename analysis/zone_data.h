// One zone's field data inside the analysis: the counts of a dogpop_zone
// with the sums the model needs, in the library's order.
#pragma once

#include <array>

#include "dogpop_analysis.h"

namespace dogpop_analysis {

constexpr int kMaxSurveys = DOGPOP_MAX_SURVEYS;

struct ZoneData {
  int marked_confined = 0;
  int marked_unconfined = 0;
  int smc = 0, smucv = 0, smucuv = 0, sumc = 0, sumucv = 0, sumucuv = 0;
  int isurv = 0;
  std::array<int, kMaxSurveys> k{};
  std::array<int, kMaxSurveys> m{};

  // Checked input keeps these sums inside the 32-bit range.
  int marked() const { return marked_confined + marked_unconfined; }
  int marked_in_compounds() const { return smc + smucv + smucuv; }
  int unmarked_in_compounds() const { return sumc + sumucv + sumucuv; }
  int compound_total() const { return marked_in_compounds() + unmarked_in_compounds(); }
};

// The counts of `zone`; street surveys beyond its number are left at 0.
ZoneData zone_data(const dogpop_zone& zone);

}  // namespace dogpop_analysis
