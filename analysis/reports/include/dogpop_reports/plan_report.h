// The three forms of a plan's report: a table for people, one JSON document
// and one CSV row per design for programs and spreadsheets. The same plan
// results give the same bytes.
#pragma once

#include <string>

#include "dogpop_reports/result_model.h"
#include "dogpop_reports/plan_names.h"

namespace dogpop_cli {

std::string format_plan_table(const PlanReport& report);
std::string format_plan_json(const PlanReport& report);
std::string format_plan_csv(const PlanReport& report);

// The kind of interval every replicate was fitted with, which the widths and
// the shares holding the truth are of.
IntervalKind plan_interval_kind(const PlanDesign& plan);

// How the simulation lets unconfined dogs roam, in words.
const char* roaming_words(int roaming);

}  // namespace dogpop_cli
