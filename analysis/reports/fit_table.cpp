/*
 * Lays out the fit report as plain text in fixed columns. table_zone turns one zone into a block:
 * status and figures of the fit, a table of parameters, one of derived quantities, then verdict,
 * fit of the street counts, corrections and warnings. A block depends on its zone alone, so zones
 * can be printed as they come; format_table joins the blocks for a caller that has them together.
 */
#include <string>

#include "dogpop_reports/printable_text.h"
#include "dogpop_text/number_text.h"
#include "dogpop_text/text_table.h"
#include "dogpop_reports/fit_reports.h"
#include "analysis/reports/interval_ends.h"
#include "analysis/reports/interval_level.h"
#include "analysis/reports/target_verdict_text.h"

namespace dogpop_cli {
namespace {

using dogpop_text::fixed;
using dogpop_text::significant;

// Numbers go to the right so that their digits line up, labels to the left; the widths are counted
// in the headings of table_zone too.
std::string pad(const std::string& s, size_t width, bool right = true) {
  return right ? dogpop_text::align_right(s, width) : dogpop_text::align_left(s, width);
}

std::string interval_text(const Interval& in, int decimals) {
  return fixed(in.lower, decimals) + " .. " + fixed(in.upper, decimals);
}

// "coverage of all dogs (%)": a quantity's label with its unit, where it has one.
std::string label_with_unit(const dogpop_quantity& q) {
  const std::string unit = unit_after_value(q);
  return std::string(q.label) + (unit.empty() || unit == "dogs" ? "" : " (" + unit + ")");
}


std::string corrections_text(const ZoneResult& r) {
  return "known corrections: mark retention " + significant(r.mark_retention) +
         "%, marked sighting ratio " + significant(r.marked_sighting_ratio);
}

// The check's figures, then its sentence.
std::string street_fit_text(const ZoneResult& r) {
  const std::optional<GoodnessOfFit>& g = r.goodness_of_fit;
  if (!g) return r.goodness_of_fit_text;
  return "D = " + fixed(g->statistic, 2) + " on " + std::to_string(g->df) + " df (" + g->method +
         "); " + r.goodness_of_fit_text;
}

}  // namespace

std::string table_zone(const ZoneResult& r) {
  std::string out;
  // A name with a line break or an escape sequence must not forge a line.
  out += "Zone \"" + escape_control_characters(r.zone) + "\" (line " + std::to_string(r.line) + "): " + r.status + "\n";
  // A zone that was not fitted shows its log-likelihood alone, since the other figures describe a
  // fit.
  if (r.fitted) {
    out += "  log-likelihood " + fixed(r.loglik, 4) + "   AIC " + fixed(r.aic, 2) + "   " +
           std::to_string(r.estimated) + " estimated   " + std::to_string(r.evaluations) +
           " evaluations (" + std::to_string(r.interval_evaluations) + " more for intervals)\n";
  } else {
    out += "  log-likelihood " + fixed(r.loglik, 4) + "\n";
  }
  if (const std::string model = model_words(r); !model.empty()) out += "  " + model + "\n";
  if (r.interval_kind == IntervalKind::kCalibrated) {
    out += "  calibrated intervals: seed " + std::to_string(r.seed) + ", " +
           std::to_string(r.replicates) + " replicates per cut-off\n";
  }
  const std::string heading = interval_heading(r.interval_kind, r.level);
  // Spaced by hand to match the rows: 2 spaces, 11 for name and unit, 10 for the estimate and 12
  // for the error, so "estimate" ends at column 23 and "std. error" at 35. A new width has to be
  // set in both places.
  out += "\n  parameter    estimate  std. error    " + heading + "\n";
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = r.parameter[p];
    std::string line = "  " + pad(std::string(parameter_name(p)) + " " + parameter_unit(p), 11, false);
    // Tested before the value is read, which is no estimate in this case: the row shows a dash and
    // the reason, and ends. A fixed parameter ends its row early too, after its value, as it has
    // no error or interval to show.
    if (pr.role == Role::kNotIdentified) {
      out += line + pad("-", 10) + "  not identified: " + pr.note + "\n";
      continue;
    }
    const int decimals = parameter_quantity(p).decimals;
    line += pad(fixed(pr.value, decimals), 10);
    if (pr.role == Role::kFixed) {
      out += line + "  fixed\n";
      continue;
    }
    line += pad(pr.se ? fixed(*pr.se, decimals) : "-", 12);
    if (pr.interval) line += "  " + pad(interval_text(*pr.interval, decimals), 22);
    // One flag at most: an estimate on its bound comes before what the interval's ends have to
    // say, and without an interval there are no ends to describe.
    std::string flags = pr.bound == Bound::kLower   ? "on lower bound"
                        : pr.bound == Bound::kUpper ? "on upper bound"
                        : pr.interval               ? interval_end_words(*pr.interval)
                                                    : "";
    if (!flags.empty()) line += "  " + flags;
    out += line + "\n";
  }
  out += "\n  derived                          estimate    " + heading + "\n";
  for (int d = 0; d < kDerivedCount; ++d) {
    const DerivedResult& dr = r.derived[d];
    const dogpop_quantity& q = derived_quantity(d);
    std::string line = "  " + pad(label_with_unit(q), 30, false);
    if (!dr.value) {
      out += line + pad("-", 10) + "  " + dr.note + "\n";
      continue;
    }
    line += pad(fixed(*dr.value, q.decimals), 10);
    if (dr.interval) {
      line += "  " + pad(interval_text(*dr.interval, q.decimals), 22);
      const std::string ends = interval_end_words(*dr.interval);
      if (!ends.empty()) line += "  " + ends;
    }
    out += line + "\n";
  }
  out += "\n  coverage: " + report::target_verdict_text(r) + "\n";
  out += "  fit of the street counts: " + street_fit_text(r) + "\n";
  // Printed when either correction differs from 100% retention or a ratio of 1: 100 and 0.8 give
  // the line, 100 and 1 do not.
  if (r.mark_retention != 100 || r.marked_sighting_ratio != 1) out += "  " + corrections_text(r) + "\n";
  if (!r.own_settings.empty()) out += "  own settings from the survey file: " + r.own_settings + "\n";
  if (!r.sensitivity.empty()) out += "  sensitivity to known corrections:\n";
  for (const SensitivityRow& s : r.sensitivity) out += "    " + s.text + "\n";
  for (const std::string& w : r.warning_texts) out += "  warning: " + w + "\n";
  return out;
}

std::string format_table(const std::vector<ZoneResult>& zones) {
  std::string out;
  // What separates the zones is asked for by index and goes before the block, so a caller that
  // prints zone by zone gets the same text from the same two calls.
  for (size_t i = 0; i < zones.size(); ++i) out += table_zone_after(i) + table_zone(zones[i]);
  return out;
}

}  // namespace dogpop_cli
