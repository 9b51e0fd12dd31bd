#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "dogpop_analysis.h"
#include "dogpop_reports/fit_reports.h"
#include "dogpop_text/number_text.h"
#include "analysis/reports/interval_ends.h"

namespace dogpop_cli {
namespace {

// A text field a spreadsheet would run as a formula gets a leading
// apostrophe, which spreadsheets show as nothing; numbers never come here.
bool looks_like_a_formula(const std::string& s) {
  return !s.empty() && std::string_view("=+-@\t\r").find(s[0]) != std::string_view::npos;
}

std::string flag(const ParameterResult& pr) {
  if (pr.role == Role::kFixed) return "fixed";
  if (pr.role == Role::kNotIdentified) return "not identified";
  if (pr.role == Role::kPerSurvey) return "per survey";
  if (pr.bound == Bound::kLower) return "on lower bound";
  if (pr.bound == Bound::kUpper) return "on upper bound";
  return "";
}

std::string interval_flag(const std::optional<Interval>& in) { return in ? interval_end_words(*in) : ""; }

// How many decimals a value with standard error `se` supports: two
// significant digits of the error, never more than the quantity's reports
// show, never fewer than none.
int supported_decimals(std::optional<double> se, int shown) {
  if (!se || !(*se > 0) || !std::isfinite(*se)) return shown;
  const int decimals = 1 - static_cast<int>(std::floor(std::log10(*se)));
  return std::max(0, std::min(shown, decimals));
}

// Every separator a spreadsheet may split on, whichever the file uses:
// LibreOffice's import ticks comma, semicolon and tab until its user
// chooses, so a cell holding any of them is quoted.
constexpr std::string_view kSplitters = ",;\t";

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The cells of one table, as the layout asks them written.
class Cells {
 public:
  explicit Cells(char separator) : decimal_comma_(separator == ';') {}

  std::string text(const std::string& t) const {
    const std::string s = looks_like_a_formula(t) ? "'" + t : t;
    if (s.find_first_of(std::string("\"\r\n").append(kSplitters)) == std::string::npos) return s;
    return quoted(s);
  }

  // With `decimals` digits after the mark; without, the ten significant
  // digits of a number no error bounds (a log-likelihood, a p-value). A
  // decimal comma is quoted, which spreadsheets still read as a number.
  std::string number(double v, int decimals = -1) const {
    std::string out = decimals < 0 ? dogpop_text::significant(v, 10) : dogpop_text::fixed(v, decimals);
    if (!decimal_comma_ || out.find('.') == std::string::npos) return out;
    std::replace(out.begin(), out.end(), '.', ',');
    return quoted(out);
  }

  std::string maybe(const std::optional<double>& v, int decimals = -1) const {
    return v ? number(*v, decimals) : "";
  }

 private:
  bool decimal_comma_;
};

// A zone's row, every cell in the order of the analysis layer's columns;
// with `rounded`, each estimate, error and interval end to the decimals its
// standard error supports, else every digit a program reading it back needs.
std::vector<std::string> row_cells(const ZoneResult& r, double coverage_target, const Cells& w,
                                   bool rounded) {
  std::vector<std::string> out = {
      w.text(r.zone), std::to_string(r.line), r.converged ? "yes" : "no", w.text(r.status),
      w.number(r.loglik), r.fitted ? w.number(r.aic) : "", std::to_string(r.estimated),
      std::to_string(r.evaluations), std::to_string(r.interval_evaluations),
      interval_kind_name(r.interval_kind)};
  auto add = [&](std::initializer_list<std::string> cells) { out.insert(out.end(), cells); };
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = r.parameter[p];
    const int decimals =
        rounded ? supported_decimals(pr.se, dogpop_parameter_quantity(p)->decimals) : -1;
    const std::string f = flag(pr);
    add({pr.role != Role::kNotIdentified ? w.number(pr.value, decimals) : "",
         w.maybe(pr.se, decimals), pr.interval ? w.number(pr.interval->lower, decimals) : "",
         pr.interval ? w.number(pr.interval->upper, decimals) : "",
         w.text(f.empty() ? interval_flag(pr.interval) : f)});
  }
  for (int d = 0; d < kDerivedCount; ++d) {
    const DerivedResult& dr = r.derived[d];
    // A derived quantity's error, read off its interval: the half-width over
    // the normal quantile of the level.
    std::optional<double> se;
    if (dr.interval) {
      se = (dr.interval->upper - dr.interval->lower) /
           (2 * dogpop_normal_quantile(0.5 + r.level / 2));
    }
    const int decimals = rounded ? supported_decimals(se, derived_quantity(d).decimals) : -1;
    add({w.maybe(dr.value, decimals), dr.interval ? w.number(dr.interval->lower, decimals) : "",
         dr.interval ? w.number(dr.interval->upper, decimals) : "",
         w.text(dr.value ? interval_flag(dr.interval) : dr.note)});
  }
  const std::optional<GoodnessOfFit>& g = r.goodness_of_fit;
  const bool calibrated = r.interval_kind == IntervalKind::kCalibrated;
  add({w.number(coverage_target), verdict_words(r.verdict), g ? w.number(g->statistic) : "",
       g ? std::to_string(g->df) : "", g ? w.number(g->p_value) : "",
       calibrated ? std::to_string(r.seed) : "", calibrated ? std::to_string(r.replicates) : ""});
  // Monte Carlo errors; empty where an end has none (profile ends).
  auto mc_errors = [&](const std::optional<Interval>& in) {
    auto one = [&](double se) { return std::isfinite(se) ? w.number(se) : std::string(); };
    add({in ? one(in->lower_mc_se) : "", in ? one(in->upper_mc_se) : ""});
  };
  for (int p = 0; p < kParameterCount; ++p) mc_errors(r.parameter[p].interval);
  for (int d = 0; d < kDerivedCount; ++d) mc_errors(r.derived[d].interval);
  const std::optional<StreetBound>& b = r.street_bound;
  add({b ? w.number(b->total_dogs_at_least) : "", b ? w.number(b->coverage_at_most) : ""});
  add({w.number(r.mark_retention), w.number(r.marked_sighting_ratio)});
  std::string rows;
  for (const SensitivityRow& s : r.sensitivity) rows += (rows.empty() ? "" : "; ") + s.text;
  add({w.text(rows)});
  // The ends' states; "not searched" without an interval.
  auto end_states = [&](const std::optional<Interval>& in) {
    const EndState none = EndState::kNotSearched;
    add({end_state_name(in ? in->lower_end : none), end_state_name(in ? in->upper_end : none)});
  };
  for (int p = 0; p < kParameterCount; ++p) end_states(r.parameter[p].interval);
  for (int d = 0; d < kDerivedCount; ++d) end_states(r.derived[d].interval);
  add({fitted_model_name(r.model), w.maybe(r.aic_base), w.maybe(r.aic_survey_detection)});
  std::string warnings;
  for (const std::string& line : r.plain_warnings) warnings += (warnings.empty() ? "" : " | ") + line;
  add({w.text(warnings)});
  return out;
}

}  // namespace

std::vector<std::string> csv_separator_names() { return {",", ";", "tab"}; }

char csv_separator_named(const std::string& name) { return name == "tab" ? '\t' : name[0]; }

// The columns a layout writes, as places in the analysis layer's list.
std::vector<size_t> picked_columns(const CsvLayout& layout) {
  std::vector<std::string> all;
  for (int c = 0; c < dogpop_result_column_count(); ++c) all.push_back(dogpop_result_column_name(c));
  std::vector<size_t> picked;
  if (layout.all_columns) {
    for (size_t c = 0; c < all.size(); ++c) picked.push_back(c);
  } else {
    for (int c = 0; c < dogpop_result_short_column_count(); ++c) {
      const std::string name = dogpop_result_short_column_name(c);
      picked.push_back(static_cast<size_t>(std::find(all.begin(), all.end(), name) - all.begin()));
    }
  }
  return picked;
}

std::string csv_header(const CsvLayout& layout) {
  // A byte-order mark: without it a spreadsheet reads UTF-8 as its own code page.
  std::string out = "\xEF\xBB\xBF";
  const std::vector<size_t> picked = picked_columns(layout);
  for (size_t i = 0; i < picked.size(); ++i) {
    out += (i ? std::string(1, layout.separator) : "") +
           dogpop_result_column_name(static_cast<int>(picked[i]));
  }
  return out + "\r\n";
}

std::string csv_row(const ZoneResult& zone, double coverage_target, const CsvLayout& layout) {
  const std::vector<std::string> cells =
      row_cells(zone, coverage_target, Cells(layout.separator), !layout.all_columns);
  const std::vector<size_t> picked = picked_columns(layout);
  std::string out;
  for (size_t i = 0; i < picked.size(); ++i) {
    out += (i ? std::string(1, layout.separator) : "") + cells[picked[i]];
  }
  return out + "\r\n";
}

std::string format_csv(const std::vector<ZoneResult>& zones, double coverage_target,
                       const CsvLayout& layout) {
  std::string out = csv_header(layout);
  for (const ZoneResult& r : zones) out += csv_row(r, coverage_target, layout);
  return out;
}

}  // namespace dogpop_cli
