// Hand-made plan results for the plan page's tests: designs of 1, 2 and 4
// street surveys with compound surveys of 10% and 40%, one of them with
// unusable replicates, one with intervals too narrow, one with no usable
// replicate at all; either some design meets the target or none does.
#pragma once

#include "dogpop_reports/plan_names.h"

namespace dogpop_cli_test {

// With `target_width_percent` 30 the design of 2 street surveys and a 10%
// compound survey (width 28.4%, Monte Carlo range 26.9-30.2%) is the
// cheapest to meet it, a borderline design, and 4 surveys at 10% the
// cheapest clear of it; with 10 none does and 4 surveys at 40% (width
// 12.5%) is the closest. Costs in USD, 3 dogs per compound.
dogpop_cli::PlanReport hand_made_plan(double target_width_percent);

}  // namespace dogpop_cli_test
