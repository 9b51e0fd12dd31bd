#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "dogpop_analysis.h"
#include "cli/report/fit_reports.h"
#include "cli/report/interval_ends.h"

namespace dogpop_cli {
namespace {

std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// A text field a spreadsheet would run as a formula gets a leading
// apostrophe, which spreadsheets show as nothing; numbers never come here.
bool looks_like_a_formula(const std::string& s) {
  return !s.empty() && std::string_view("=+-@\t\r").find(s[0]) != std::string_view::npos;
}

std::string cell(const std::string& text) {
  const std::string s = looks_like_a_formula(text) ? "'" + text : text;
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string flag(const ParameterResult& pr) {
  if (pr.role == Role::kFixed) return "fixed";
  if (pr.role == Role::kNotIdentified) return "not identified";
  if (pr.bound == Bound::kLower) return "on lower bound";
  if (pr.bound == Bound::kUpper) return "on upper bound";
  return "";
}

std::string interval_flag(const std::optional<Interval>& in) { return in ? interval_end_words(*in) : ""; }

// ",lower,upper" ends' states; "not searched" without an interval.
std::string end_states(const std::optional<Interval>& in) {
  const EndState none = EndState::kNotSearched;
  return "," + end_state_name(in ? in->lower_end : none) + "," + end_state_name(in ? in->upper_end : none);
}

// ",lower,upper" Monte Carlo errors; empty where an end has none (profile ends).
std::string mc_errors(const std::optional<Interval>& in) {
  auto one = [](double se) { return std::isfinite(se) ? num(se) : std::string(); };
  return in ? "," + one(in->lower_mc_se) + "," + one(in->upper_mc_se) : std::string(",,");
}

}  // namespace

std::string csv_header() {
  // The analysis layer's columns, in its order; the cells below follow it.
  std::string out;
  for (int c = 0; c < dogpop_result_column_count(); ++c) {
    out += std::string(c ? "," : "") + dogpop_result_column_name(c);
  }
  return out + "\n";
}

std::string csv_row(const ZoneResult& r, double coverage_target) {
  std::string out;
  out += cell(r.zone) + "," + std::to_string(r.line) + "," + (r.converged ? "yes" : "no") + "," +
         cell(r.status) + "," + num(r.loglik) + "," + (r.fitted ? num(r.aic) : "") + "," +
         std::to_string(r.estimated) + "," + std::to_string(r.evaluations) + "," +
         std::to_string(r.interval_evaluations) + "," + interval_kind_name(r.interval_kind);
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = r.parameter[p];
    const bool known = pr.role != Role::kNotIdentified;
    std::string f = flag(pr);
    const std::string ends = interval_flag(pr.interval);
    if (f.empty()) f = ends;
    out += "," + (known ? num(pr.value) : "") + "," + (pr.se ? num(*pr.se) : "") + "," +
           (pr.interval ? num(pr.interval->lower) : "") + "," +
           (pr.interval ? num(pr.interval->upper) : "") + "," + cell(f);
  }
  for (int d = 0; d < kDerivedCount; ++d) {
    const DerivedResult& dr = r.derived[d];
    out += "," + (dr.value ? num(*dr.value) : "") + "," +
           (dr.interval ? num(dr.interval->lower) : "") + "," +
           (dr.interval ? num(dr.interval->upper) : "") + "," +
           cell(dr.value ? interval_flag(dr.interval) : dr.note);
  }
  out += "," + num(coverage_target) + "," + verdict_words(r.verdict);
  const std::optional<GoodnessOfFit>& g = r.goodness_of_fit;
  out += "," + (g ? num(g->statistic) : "") + "," + (g ? std::to_string(g->df) : "") + "," +
         (g ? num(g->p_value) : "");
  const bool calibrated = r.interval_kind == IntervalKind::kCalibrated;
  out += "," + (calibrated ? std::to_string(r.seed) : "") + "," +
         (calibrated ? std::to_string(r.replicates) : "");
  for (int p = 0; p < kParameterCount; ++p) out += mc_errors(r.parameter[p].interval);
  for (int d = 0; d < kDerivedCount; ++d) out += mc_errors(r.derived[d].interval);
  const std::optional<StreetBound>& b = r.street_bound;
  out += "," + (b ? num(b->total_dogs_at_least) : "") + "," + (b ? num(b->coverage_at_most) : "");
  out += "," + num(r.mark_retention) + "," + num(r.marked_sighting_ratio);
  std::string rows;
  for (const SensitivityRow& s : r.sensitivity) rows += (rows.empty() ? "" : "; ") + s.text;
  out += "," + cell(rows);
  for (int p = 0; p < kParameterCount; ++p) out += end_states(r.parameter[p].interval);
  for (int d = 0; d < kDerivedCount; ++d) out += end_states(r.derived[d].interval);
  return out + "\n";
}

std::string format_csv(const std::vector<ZoneResult>& zones, double coverage_target) {
  std::string out = csv_header();
  for (const ZoneResult& r : zones) out += csv_row(r, coverage_target);
  return out;
}

}  // namespace dogpop_cli
