#include "analysis/zone_data.h"

namespace dogpop_analysis {

ZoneData zone_data(const dogpop_zone& z) {
  ZoneData out;
  out.marked_confined = z.marked_confined;
  out.marked_unconfined = z.marked_unconfined;
  out.smc = z.smc;
  out.smucv = z.smucv;
  out.smucuv = z.smucuv;
  out.sumc = z.sumc;
  out.sumucv = z.sumucv;
  out.sumucuv = z.sumucuv;
  out.isurv = z.surveys;
  for (int s = 0; s < z.surveys && s < kMaxSurveys; ++s) {
    out.k[s] = z.k[s];
    out.m[s] = z.m[s];
  }
  return out;
}

}  // namespace dogpop_analysis
