// The columns of the results table, one zone a row, in their order: the
// command's CSV report heads and writes them in this order, and the Python
// and R packages name and order their wide frames by them, so a column
// added here reaches every front end's table.
#include <string>
#include <vector>

#include "dogpop_analysis.h"
#include "analysis/zone_result.h"

using namespace dogpop_analysis;

namespace {

const std::vector<std::string>& result_columns() {
  static const std::vector<std::string> columns = [] {
    std::vector<std::string> out = {"zone",      "line",           "converged",
                                    "status",    "log_likelihood", "aic",
                                    "estimated", "evaluations",    "interval_evaluations",
                                    "intervals"};
    for (int p = 0; p < kParameterCount; ++p) {
      const std::string n = parameter_name(p);
      for (const char* part : {"", "_se", "_lower", "_upper", "_flag"}) out.push_back(n + part);
    }
    for (int d = 0; d < kDerivedCount; ++d) {
      const std::string n = derived_name(d);
      for (const char* part : {"", "_lower", "_upper", "_flag"}) out.push_back(n + part);
    }
    out.push_back("coverage_target_percent");
    out.push_back("coverage_against_target");
    // The check of the street counts' spread from survey to survey.
    for (const char* gof : {"gof_statistic", "gof_df", "gof_p_value"}) out.push_back(gof);
    // Last, so every column before keeps its place: what reruns a calibrated
    // run, and how far each calibrated end would move with other draws.
    out.push_back("seed");
    out.push_back("replicates");
    for (int p = 0; p < kParameterCount; ++p) {
      for (const char* end : {"_lower_mc_se", "_upper_mc_se"}) out.push_back(parameter_name(p) + std::string(end));
    }
    for (int d = 0; d < kDerivedCount; ++d) {
      for (const char* end : {"_lower_mc_se", "_upper_mc_se"}) out.push_back(derived_name(d) + std::string(end));
    }
    return out;
  }();
  return columns;
}

}  // namespace

int dogpop_result_column_count(void) { return static_cast<int>(result_columns().size()); }

const char* dogpop_result_column_name(int column) {
  const auto& columns = result_columns();
  return column >= 0 && column < static_cast<int>(columns.size()) ? columns[column].c_str()
                                                                   : nullptr;
}
