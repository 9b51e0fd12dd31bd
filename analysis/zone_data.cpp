#include "analysis/zone_data.h"

namespace dogpop_analysis {

ZoneData zone_data(const dogpop_zone& z) {
  ZoneData out;
  static_cast<dogpop_zone&>(out) = z;
  for (int s = z.surveys < 0 ? 0 : z.surveys; s < kMaxSurveys; ++s) out.k[s] = out.m[s] = 0;
  return out;
}

ZoneData without_street_surveys(const ZoneData& zone) {
  ZoneData out = zone;
  out.surveys = 0;
  for (int s = 0; s < kMaxSurveys; ++s) out.k[s] = out.m[s] = 0;
  return out;
}

}  // namespace dogpop_analysis
