#include "analysis/fit_settings.h"

namespace dogpop_analysis {

FitSettings fit_settings(const dogpop_settings& settings) {
  FitSettings out;
  for (int p = 0; p < kParameterCount; ++p) {
    const dogpop_parameter_setting& in = settings.parameter[p];
    ParameterSetting& s = out.parameter[p];
    if (in.has_fixed) s.fixed = in.fixed;
    if (in.has_start) s.start = in.start;
    if (in.has_lower) s.lower = in.lower;
    if (in.has_upper) s.upper = in.upper;
    if (in.has_scale) s.scale = in.scale;
  }
  out.coverage_target = settings.coverage_target;
  out.level = settings.level;
  // 0: not given, the model's own.
  if (settings.mark_retention != 0) out.mark_retention = settings.mark_retention;
  if (settings.marked_sighting_ratio != 0) out.marked_sighting_ratio = settings.marked_sighting_ratio;
  out.model = settings.model;
  return out;
}

ZoneData corrected_zone(const dogpop_zone& zone, const FitSettings& settings) {
  ZoneData z = zone_data(zone);
  z.mark_retention = settings.mark_retention / 100.0;
  z.marked_sighting_ratio = settings.marked_sighting_ratio;
  return z;
}

}  // namespace dogpop_analysis
