// Mapping data values to positions on a chart, and tick marks at round
// numbers (1, 2 or 5 times a power of ten) that a reader can take in at a glance.
#pragma once

#include <vector>

namespace dogpop_cli::report {

struct LinearScale {
  double domain_lo = 0, domain_hi = 1;  // data values
  double range_lo = 0, range_hi = 1;    // positions; range_hi < range_lo flips the axis
  double operator()(double v) const;
};

struct Ticks {
  double lo = 0, hi = 1;        // the axis: [lo, hi] holds the data and ends on ticks
  double step = 1;
  std::vector<double> values;   // lo, lo + step, ..., hi
  int decimals = 0;             // enough to tell neighbouring ticks apart
};

// Ticks covering [lo, hi] with at most about `max_ticks` of them. An empty
// or one-point range is widened around its value.
Ticks nice_ticks(double lo, double hi, int max_ticks = 6);

}  // namespace dogpop_cli::report
