// A zone's standing against the coverage target in one sentence, with the
// target and the distance in percentage points, as the text report and the
// zone's section of the page say it.
#pragma once

#include <string>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli::report {

// "below the 70% target by 14.7 percentage points (coverage 55.3%, 95%
// interval 48.1 to 62.0%); about 120 more dogs to vaccinate (80 to 170)".
std::string target_verdict_text(const ZoneResult& zone);

}  // namespace dogpop_cli::report
