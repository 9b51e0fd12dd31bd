// A zone whose counts are exactly what TDOG 200, SDOG 40, CUM 30, CM 40,
// UOV 60, PSEEN 50 lead one to expect, with 50 marked dogs (20 confined):
// the tests' ordinary, well-informed zone.
#pragma once

#include "analysis/zone_data.h"

namespace dogpop_analysis {

inline ZoneData expected_counts() {
  ZoneData z;
  z.marked_confined = 20;
  z.marked_unconfined = 30;
  z.smc = 20, z.smucv = 18, z.smucuv = 12, z.sumc = 45, z.sumucv = 63, z.sumucuv = 42;
  z.isurv = 2;
  z.k = {51, 52, 0, 0, 0};  // mean 51.5 = 0.5 * (40 + 0.6 * 150 * 0.7)
  z.m = {8, 10, 0, 0, 0};   // mean 9 = 0.5 * 0.6 * 30
  return z;
}

}  // namespace dogpop_analysis
