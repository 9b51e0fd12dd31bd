/*
 * Writes numbers and interval ends as HTML spans that carry both the rounded text for a reader and
 * the exact value for a program. interval_spans builds on number_span and adds the Monte Carlo
 * tooltip.
 */
#include "analysis/reports/html_parts.h"

#include <cmath>

#include "analysis/reports/html_text.h"

namespace dogpop_cli::report {

std::string zone_anchor(size_t index) { return "zone-" + std::to_string(index + 1); }

std::string number_span(double value, int decimals, const std::string& json_path,
                        const std::string& title) {
  // Rounding touches only the visible text: 12.3456 at one decimal shows as 12.3 while data-value
  // keeps every digit. An empty title leaves the attribute out.
  return "<span class=\"n\" data-json=\"" + escape_html(json_path) + "\" data-value=\"" +
         exact_text(value) + "\" data-decimals=\"" + std::to_string(decimals) + "\"" +
         (title.empty() ? "" : " title=\"" + escape_html(title) + "\"") + ">" +
         fixed_text(value, decimals) + "</span>";
}

namespace {

// A calibrated end's tooltip: how far other random draws would move it.
std::string mc_title(double se, int decimals) {
  // An end without a finite standard error gets an empty title, hence no tooltip.
  if (!std::isfinite(se)) return "";
  // One decimal more than the end itself, since the error is usually the smaller number.
  return "Monte Carlo standard error " + fixed_text(se, decimals + 1) +
         " (how far other random draws would move this end)";
}

}  // namespace

std::string interval_spans(const Interval& in, int decimals, const std::string& json_path) {
  return number_span(in.lower, decimals, json_path + ".lower", mc_title(in.lower_mc_se, decimals)) +
         " \u2013 " +
         number_span(in.upper, decimals, json_path + ".upper", mc_title(in.upper_mc_se, decimals));
}



}  // namespace dogpop_cli::report
