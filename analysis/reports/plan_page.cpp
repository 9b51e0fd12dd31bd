/*
 * Turns a finished PlanReport into one HTML string. format_plan_html writes the header, then the
 * recommendation, the simulated population, the table of designs and the two charts, each from a
 * function that returns its own markup. The verdict, medians and coverages arrive ready in the
 * report; the work here is wording, rounding and layout, plus the ends of the coverage bars.
 * Designs are referred to by their index in r.designs, and a missing optional value becomes a
 * dash, a left-out phrase or a gap in a chart line.
 */
#include "dogpop_reports/plan_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "dogpop_reports/parameter_display.h"
#include "dogpop_reports/plan_report.h"
#include "analysis/reports/charts.h"
#include "analysis/reports/html_page.h"
#include "analysis/reports/html_parts.h"
#include "analysis/reports/html_text.h"
#include "dogpop_reports/version.h"
#include "dogpop_text/number_text.h"

namespace dogpop_cli {
namespace {

using namespace report;

// The plan page's own rules, after the common ones. The recommended row is
// marked in words as well as by its shading.
constexpr const char* kStyle = R"(
.verdict { font-size: 1.05em; border-left: 4px solid #009E73; background: #eef8f4;
           padding: 8px 12px; }
.verdict.none { border-left-color: #D55E00; background: #fff3ea; }
tr.recommended th, tr.recommended td { background: #eef8f4; font-weight: bold; }
tr.closest th, tr.closest td { background: #fff3ea; }
td.flag { font-size: .85em; }
.scroll { overflow-x: auto; max-width: 100%; }
.scroll table { margin-top: 0; }
ul.answer { margin-top: .3em; }
td.num .reasons, td.num .share { white-space: normal; }
.warnings li { margin-bottom: .2em; }
@media print {
  /* A4 portrait holds every column: smaller type, and numbers that wrap. */
  table.designs { font-size: .72em; }
  table.designs td.num { white-space: normal; }
  table.designs th, table.designs td { padding: 2px 3px; }
  .verdict, tr.recommended th, tr.recommended td, tr.closest th, tr.closest td {
    print-color-adjust: exact; -webkit-print-color-adjust: exact; }
}
)";

// Widths and coverages to a tenth of a percent, as the table report has them.
constexpr int kPercentDecimals = 1;
// The coverage chart's bars: two Monte Carlo standard errors either side,
// the simulation's own uncertainty about the share.
constexpr double kBarStandardErrors = 2;
// Pixels between the compound-survey shares at one street-survey count on
// the charts, whose points and bars often coincide.
constexpr double kCoverageDodge = 9;
// A point the chart leaves out, breaking its series' line.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// Few points per series: markers large enough to tell the shapes apart.
constexpr double kMarkerSize = 4;

// Whole numbers without decimals (20%, cost 116), anything else to hundredths.
int decimals_of(double v) { return v == std::floor(v) ? 0 : 2; }

std::string plain(double v) { return dogpop_text::significant(v); }

// Returns a reference into the design's summary, so it is valid only as long as that summary is.
const QuantitySummary& total_dogs(const DesignSummary& d) { return d.quantity[kPlanTotalDogs]; }

std::string percent_text(const std::optional<double>& v) {
  // The percent sign belongs to the number, so a missing value is a bare dash.
  return v ? fixed_text(*v, kPercentDecimals) + "%" : "\u2013";
}

std::string coverage_text(const QuantitySummary& s) {
  if (!s.coverage_percent) return "\u2013";
  // The text ends at the error without a percent sign, because the sentences that use it go on
  // with "% of replicates": 93.5 with an error of 1.1 reads "93.5% ± 1.1% of replicates".
  return fixed_text(*s.coverage_percent, kPercentDecimals) + "% \u00b1 " +
         fixed_text(s.coverage_se_percent.value_or(0), kPercentDecimals);
}

// A design's number in a table cell, with the JSON field it comes from
// under the design's quantities; a dash when there is none.
std::string number_cell(const std::optional<double>& v, int decimals, const std::string& path) {
  return "<td class=\"num\">" + (v ? number_span(*v, decimals, path) : "\u2013") + "</td>";
}

// The design file's unit after a cost, when it names one.
std::string currency_words(const PlanDesign& plan) {
  // The leading space is part of the result, so a plan without a currency leaves no stray blank
  // after the cost. The name comes from the design file and is therefore escaped and isolated.
  return plan.costs && !plan.costs->currency.empty()
             ? " " + user_text(plan.costs->currency)
             : "";
}

std::string cost_text(const PlanDesign& plan, double cost) {
  return plain(cost) + currency_words(plan);
}

// " (about 20 compounds to visit, cost 104 USD)", or what of it there is.
std::string effort_words(const PlanDesign& plan, const DesignSummary& d) {
  // The parts are gathered before the parentheses are added, so a design with neither compounds
  // nor a cost gives an empty string rather than "()". The comma is written only when the
  // compounds came first.
  std::string out;
  if (d.compounds_to_visit) out = compounds_to_visit_words(*d.compounds_to_visit);
  if (d.cost) out += (out.empty() ? "" : ", ") + std::string("cost ") + cost_text(plan, *d.cost);
  return out.empty() ? "" : " (" + out + ")";
}

// "Monte Carlo range 26.9–30.2%", or "" with too few widths for one.
std::string range_words(const QuantitySummary& s) {
  // The two ends of the range must be set together: only the lower one is tested before both are
  // read.
  if (!s.median_width_low_percent) return "";
  return "Monte Carlo range " + fixed_text(*s.median_width_low_percent, kPercentDecimals) +
         "\u2013" + fixed_text(*s.median_width_high_percent, kPercentDecimals) + "%";
}

// "<b>3 street surveys, compound survey of 20%</b> (cost 116): total dogs' ..."
std::string design_sentence(const PlanDesign& plan, const DesignSummary& d) {
  // The sentence has no full stop, so that callers can add their own, and it contains markup, so
  // it must not be escaped again. Only the design's label is escaped here; the currency was
  // already treated in currency_words.
  const QuantitySummary& t = total_dogs(d);
  return "<b>" + escape_html(design_label(d)) + "</b>" + effort_words(plan, d) +
         ": the " + interval_heading(plan_interval_kind(plan)) + " of total dogs is " +
         percent_text(t.median_width_percent) +
         " of the truth wide (median" + (t.median_width_low_percent ? "; " + range_words(t) : "") +
         ") and holds the truth in " +
         coverage_text(t) + "% of replicates; " + fixed_text(t.usable_percent, kPercentDecimals) +
         "% of replicates give it";
}

// TDOG's and SDOG's precision under the verdict.
std::string parts_list(const PlanDesign& plan, const DesignSummary& d) {
  std::string out = "<ul class=\"answer\">\n";
  // Total dogs are left out because design_sentence, written just before this list, already covers
  // them. Both lines read the same fields, so a quantity without a median width shows a dash and
  // no range.
  for (int q : {kPlanTdog, kPlanSdog}) {
    const QuantitySummary& s = d.quantity[q];
    out += std::string("<li>") + (q == kPlanTdog ? "TDOG (compound dogs)" : "SDOG (street dogs)") +
           ": median " + interval_heading(plan_interval_kind(plan)) + " " +
           percent_text(s.median_width_percent) + " of the truth wide" +
           (s.median_width_low_percent ? " (" + range_words(s) + ")" : "") +
           ", holding the truth in " + coverage_text(s) + "% of replicates</li>\n";
  }
  return out + "</ul>\n";
}

// Whether the replicates used settle the design's verdict; for a borderline
// recommendation, the notice and the cheapest design clear of the doubt.
std::string borderline_words(const PlanReport& r, const DesignSummary& d) {
  // A design that is not borderline gets at most one plain sentence, and nothing at all when
  // settle_words has none to give.
  if (!d.borderline) {
    const std::string settled = settle_words(d);
    return settled.empty() ? "" : "<p class=\"settled\">The verdict is " + escape_html(settled) + ".</p>\n";
  }
  // The target width is read without a test, so a design may be marked borderline only in a plan
  // that names a target width.
  std::string out = "<p class=\"notice borderline\"><b>Borderline:</b> total dogs' median width "
                    "is within Monte Carlo error of the " +
                    plain(*r.plan.target_width_percent) + "% target, so the recommendation is " +
                    escape_html(settle_words(d)) + ".";
  // Present only when some design meets the target clear of the doubt; the test is for presence,
  // so index 0 counts as a design like any other.
  if (r.recommendation.settled) {
    const DesignSummary& s = r.designs[*r.recommendation.settled];
    out += " The cheapest design that meets the target clear of Monte Carlo error: <b>" +
           escape_html(design_label(s)) + "</b>" + effort_words(r.plan, s) + ".";
  }
  return out + "</p>\n";
}

std::string target_words(const PlanDesign& plan) {
  // The coverage and usability conditions apply with or without a target width, so they are worded
  // once and joined to either form below.
  const std::string coverage = "intervals of total dogs that hold the truth in at least " +
                               plain(kCoverageFloorPercent) + "% of replicates and are given by at least " +
                               plain(kMinUsablePercent) + "% of them";
  if (!plan.target_width_percent) return "no width given; " + coverage;
  return "a median 95% interval of total dogs at most " + plain(*plan.target_width_percent) +
         "% of the truth wide, and " + coverage;
}

std::string recommendation_section(const PlanReport& r) {
  std::string out = "<section id=\"recommendation\">\n<h2>Recommendation</h2>\n";
  const Recommendation& rec = r.recommendation;
  // Three outcomes, tried in order: a design that meets the target, else the closest one, else a
  // notice that there is nothing to compare. Only the first is followed by borderline_words, as
  // only a recommendation can be settled or in doubt.
  if (rec.recommended) {
    const DesignSummary& d = r.designs[*rec.recommended];
    out += "<p class=\"verdict recommended\">Recommended: " + design_sentence(r.plan, d) + ".</p>\n" +
           parts_list(r.plan, d) + borderline_words(r, d);
  } else if (rec.closest) {
    const DesignSummary& d = r.designs[*rec.closest];
    out += "<p class=\"verdict none\"><b>No design meets the target.</b> The closest: " +
           design_sentence(r.plan, d) + ".</p>\n" + parts_list(r.plan, d);
  } else {
    out += "<p class=\"verdict none\"><b>No design meets the target</b>, and no design gave "
           "usable estimates to compare.</p>\n";
  }
  // These warnings concern the plan as a whole, so they are written whichever verdict came before.
  for (const std::string& w : precision_warnings(r.plan, r.designs)) {
    out += "<p class=\"notice precision\">" + escape_html(w) + "</p>\n";
  }
  // This sentence only describes the order of preference; the choice itself arrives in
  // r.recommendation. If the rule for choosing changes, these words must change with it. Costs are
  // mentioned only when the design file gives them.
  out += "<p>The target: " + target_words(r.plan) + ". The cheapest design that meets it is " +
         "recommended: " +
         (r.plan.costs ? std::string("by the costs of the design file, then ") : std::string()) +
         "fewest street surveys, then the smallest compound survey.</p>\n";
  // The list items are collected first, so the box appears only if at least one design has a flag.
  // A design with both flags gets two items, each opening with its label.
  std::string flags;
  for (const DesignSummary& d : r.designs) {
    for (const std::string* f : {&d.usable_flag, &d.coverage_flag}) {
      if (!f->empty()) flags += "<li>" + escape_html(design_label(d)) + ": " + escape_html(*f) + "</li>\n";
    }
  }
  if (!flags.empty()) {
    out += "<div class=\"notice\"><b>Do not rely on these designs:</b>\n"
           "<ul class=\"warnings\">\n" + flags + "</ul>\n</div>\n";
  }
  return out + "</section>\n";
}

std::string population_row(const std::string& name, const std::string& meaning,
                           const std::string& value) {
  // All three strings go into the markup unescaped, so callers must pass text that is already fit
  // for HTML.
  return "<tr><th scope=\"row\">" + name + "</th><td>" + meaning + "</td><td class=\"num\">" +
         value + "</td></tr>\n";
}

std::string population_section(const PlanReport& r) {
  const PlanDesign& p = r.plan;
  const dogpop_population& t = p.population;
  // The order must match the parameter numbers from kCum to kPseen, which the loop below turns
  // into positions 0 to 3 by subtracting kCum. Reordering either side would put a percentage
  // beside the wrong name.
  const double percents[] = {t.cum, t.cm, t.uov, t.pseen};
  std::string out =
      "<section id=\"population\">\n<h2>What was simulated</h2>\n<div class=\"scroll\">\n<table class=\"population\">\n"
      "<caption>The zone as the design file expects it (the truth of every replicate)</caption>\n"
      "<tbody>\n";
  out += population_row("TDOG", parameter_meaning(kTdog), std::to_string(t.tdog) + " dogs");
  out += population_row("SDOG", parameter_meaning(kSdog), std::to_string(t.sdog) + " dogs");
  // Read from the report's truth rather than added up here, so the page shows the same total the
  // designs were judged against.
  out += population_row("total dogs", "TDOG + SDOG", fixed_text(r.truth[kPlanTotalDogs], 0) + " dogs");
  // The number of marked dogs comes from the library, not from a rounding of the percentage here,
  // so the two figures in this row cannot drift from the rule the library applies.
  out += population_row("marked", "compound dogs marked before the surveys",
                        std::to_string(dogpop_marked_dogs(&t)) + " dogs (" +
                            plain(t.marked_percent) + "% of TDOG)");
  for (int q = kCum; q <= kPseen; ++q) {
    out += population_row(parameter_name(q), parameter_meaning(q), plain(percents[q - kCum]) + "%");
  }
  // The same optional value decides whether the table of designs has a column of compounds to
  // visit.
  if (p.dogs_per_compound) {
    out += population_row("dogs per compound", "the compound survey's share turned into compounds",
                          plain(*p.dogs_per_compound));
  }
  out += population_row("vaccination coverage of all dogs", "marked dogs among all dogs",
                        fixed_text(r.truth[kPlanCoverageAll], 2) + "%");
  // The paragraph stays open so that the sentence about costs can join it; the return statement
  // closes it in both cases.
  out += "</tbody>\n</table>\n</div>\n<p class=\"meta\">" + std::to_string(p.replicates) +
         " replicates per design, seed " + std::to_string(p.seed) + "; " + roaming_words(p.roaming) +
         ". Every design sees the same simulated dogs in replicate after replicate, so designs are "
         "compared on the same zones.";
  if (p.costs) {
    out += " Costs: " + cost_text(p, p.costs->street_survey) + " per street survey, " +
           cost_text(p, p.costs->compound_survey_percent) + " per percent of compound dogs surveyed.";
  }
  return out + "</p>\n</section>\n";
}

std::string designs_section(const PlanReport& r) {
  // Both flags are taken from the plan and used for the heading and for every row. A row must add
  // or skip these cells by the same flags, not by whether its own value is present, or its cells
  // would slide under the wrong headings.
  const bool costs = r.plan.costs.has_value(), compounds = r.plan.dogs_per_compound.has_value();
  // The heading has two rows: the cells with a rowspan of 2 reach down through both, and the
  // second row holds only the three quantities under the shared width heading. That makes 9
  // columns, or 11 with compounds and costs, and each body row has to write as many cells.
  std::string out =
      "<section id=\"designs\">\n<h2>Designs</h2>\n<div class=\"scroll\">\n<table class=\"designs\">\n"
      "<thead><tr><th rowspan=\"2\">street surveys</th><th rowspan=\"2\">compound survey (%)</th>" +
      std::string(compounds ? "<th rowspan=\"2\">compounds to visit</th>" : "") +
      (costs ? "<th rowspan=\"2\">cost" + currency_words(r.plan) + "</th>" : std::string()) +
      "<th rowspan=\"2\">usable replicates</th>"
      "<th colspan=\"3\">median width of the " + interval_heading(plan_interval_kind(r.plan)) +
      " (% of truth)</th>"
      "<th rowspan=\"2\">total dogs' intervals holding the truth (% \u00b1 MC s.e.)</th>"
      "<th rowspan=\"2\">meets the target</th><th rowspan=\"2\">note</th></tr>\n"
      "<tr><th>total dogs</th><th>TDOG</th><th>SDOG</th></tr></thead>\n<tbody>\n";
  const Recommendation& rec = r.recommendation;
  for (size_t i = 0; i < r.designs.size(); ++i) {
    const DesignSummary& d = r.designs[i];
    const QuantitySummary& t = total_dogs(d);
    // An empty optional equals no index, so without a recommendation or a closest design no row is
    // marked.
    const bool recommended = rec.recommended == i, closest = rec.closest == i;
    // The attribute holds the design's zero-based place in r.designs. The JSON paths in the row's
    // cells are relative to that design, so a program needs this index to match them up.
    out += "<tr data-design=\"" + std::to_string(i) + "\"" +
           (recommended ? " class=\"recommended\"" : closest ? " class=\"closest\"" : "") + ">";
    out += "<th scope=\"row\" class=\"num\">" + number_span(d.street_surveys, 0, "street_surveys") + "</th>";
    out += "<td class=\"num\">" +
           number_span(d.compound_survey_percent, decimals_of(d.compound_survey_percent),
                       "compound_survey_percent") + "</td>";
    if (compounds) out += number_cell(d.compounds_to_visit, 0, "compounds_to_visit");
    // The fallback of 0 only settles the decimals when there is no cost, and the cell is then a
    // dash. A cost of 116 is shown without decimals, one of 104.5 as 104.50.
    if (costs) out += number_cell(d.cost, decimals_of(d.cost.value_or(0)), "cost");
    out += "<td class=\"num\">" + number_span(d.usable, 0, "usable") + " of " + std::to_string(d.replicates);
    // Zero counts are left out, so the line reads "3 not identified, 1 not converged", only one of
    // the two, or is not written at all.
    std::string reasons;
    if (d.not_identified > 0) reasons = number_span(d.not_identified, 0, "unusable.not_identified") + " not identified";
    if (d.not_converged > 0) {
      reasons += (reasons.empty() ? "" : ", ") + number_span(d.not_converged, 0, "unusable.not_converged") +
                 " not converged";
    }
    if (!reasons.empty()) out += "<span class=\"iv reasons\">" + reasons + "</span>";
    // This is not the count above as a percentage: a replicate can be usable and still give no
    // interval for total dogs.
    out += "<span class=\"iv share\">total dogs' interval in " +
           number_span(t.usable_percent, kPercentDecimals, "quantities.total_dogs.usable_percent") +
           "%</span></td>";
    out += "<td class=\"num\">";
    if (t.median_width_percent) {
      out += number_span(*t.median_width_percent, kPercentDecimals,
                         "quantities.total_dogs.median_width_percent");
      // The range is nested under the median, so it never stands alone; as in range_words, a lower
      // end implies an upper one.
      if (t.median_width_low_percent) {
        out += "<span class=\"iv\">MC " +
               number_span(*t.median_width_low_percent, kPercentDecimals,
                           "quantities.total_dogs.median_width_low_percent") +
               "\u2013" +
               number_span(*t.median_width_high_percent, kPercentDecimals,
                           "quantities.total_dogs.median_width_high_percent") +
               "</span>";
      }
    } else {
      out += "\u2013";
    }
    out += "</td>";
    // TDOG and SDOG show the median alone, without the Monte Carlo range, which keeps the table
    // narrower; the range for a recommended or closest design is in parts_list.
    for (int q : {kPlanTdog, kPlanSdog}) {
      out += number_cell(d.quantity[q].median_width_percent, kPercentDecimals,
                         std::string("quantities.") + plan_quantity_name(q) + ".median_width_percent");
    }
    out += "<td class=\"num\">";
    if (t.coverage_percent) {
      out += number_span(*t.coverage_percent, kPercentDecimals, "quantities.total_dogs.coverage_percent") +
             " \u00b1 " +
             number_span(t.coverage_se_percent.value_or(0), kPercentDecimals,
                         "quantities.total_dogs.coverage_se_percent");
    } else {
      out += "\u2013";
    }
    // The words repeat what the row's shading says, so the verdict survives a print without
    // colours. A row can read "yes, borderline, recommended".
    out += "</td><td>" + std::string(d.meets_target ? "yes" : "no") +
           (d.borderline ? ", borderline" : "") +
           (recommended ? ", recommended" : closest ? ", the closest" : "") + "</td>";
    // The whole warning is above the table; the row says which designs it names.
    std::string note;
    if (!d.usable_flag.empty()) note = "often no interval";
    if (!d.coverage_flag.empty()) note += (note.empty() ? "" : "; ") + std::string("intervals too narrow to trust");
    // The cell shows the short note and the tooltip the full flags. The separator is written only
    // when both flags are set, so a single flag stands without a stray semicolon.
    const std::string title = d.usable_flag + (d.usable_flag.empty() || d.coverage_flag.empty() ? "" : "; ") +
                              d.coverage_flag;
    // Either branch also closes the row opened at the top of the loop.
    out += note.empty() ? std::string("<td></td></tr>\n")
                        : "<td class=\"flag\" title=\"" + escape_html(title) + "\">" + note +
                              "</td></tr>\n";
  }
  return out + "</tbody>\n</table>\n</div>\n<p class=\"meta\">Usable: the fit converged and every "
               "parameter was identified; the share of replicates that also gave total dogs' "
               "interval below it. Width: the median width of those " +
               interval_heading(plan_interval_kind(r.plan)) +
               "s, as percent of the truth; MC: its Monte Carlo 95% range, from the "
               "order statistics of the widths. Holding the truth: the share of all replicates "
               "whose interval holds the true total, a replicate without one counted as a miss; "
               "MC s.e.: its Monte Carlo standard error. Borderline: the target width lies "
               "within the Monte Carlo range.</p>\n</section>\n";
}

// The levels of effort in the designs, smallest first.
std::vector<double> street_levels(const PlanReport& r) {
  std::vector<double> out;
  for (const DesignSummary& d : r.designs) out.push_back(d.street_surveys);
  // Sorting has to come first, since unique drops only neighbouring duplicates: surveys of 4, 3,
  // 4, 3 become 3, 3, 4, 4 and then 3, 4.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The levels are unrounded copies of the designs' own values. share_series relies on this when it
// matches designs to a share by exact comparison.
std::vector<double> compound_levels(const PlanReport& r) {
  std::vector<double> out;
  for (const DesignSummary& d : r.designs) out.push_back(d.compound_survey_percent);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// One series per compound-survey share, points in street-survey order (the
// designs' own order); a design with nothing to show breaks the line.
template <typename Value>
std::vector<LineSeries> share_series(const PlanReport& r, Value value) {
  std::vector<LineSeries> out;
  const std::vector<double> shares = compound_levels(r);
  for (size_t j = 0; j < shares.size(); ++j) {
    // The share's position picks its style. Both charts take their shares from compound_levels, so
    // a share has the same position, and with it the same style, in each.
    LineSeries s{"compound survey " + plain(shares[j]) + "%", series_style(j), {}, true, {},
                 kMarkerSize, true};
    for (const DesignSummary& d : r.designs) {
      if (d.compound_survey_percent != shares[j]) continue;
      // The callback must append exactly one point and one bar for each design, even when there is
      // nothing to show, so that a bar stays at the same position as its point.
      value(d, &s);
    }
    out.push_back(s);
  }
  return out;
}

std::string width_figure(const PlanReport& r) {
  LineChart c;
  c.title = "Median width of total dogs' 95% interval against street surveys, per compound survey";
  c.x_label = "street surveys";
  c.y_label = "median width (% of truth)";
  c.css_class = "line-chart plan-width";
  c.x_ticks = street_levels(r);
  c.y_min = 0;
  c.dodge = kCoverageDodge;
  c.series = share_series(r, [](const DesignSummary& d, LineSeries* s) {
    const QuantitySummary& t = total_dogs(d);
    // A design without a median still gets its place on the axis; the NaN leaves a gap there
    // instead of joining its neighbours across it.
    s->points.emplace_back(d.street_surveys, t.median_width_percent.value_or(kNoValue));
    if (t.median_width_low_percent) {
      s->bars.emplace_back(std::make_pair(*t.median_width_low_percent, *t.median_width_high_percent));
    } else {
      s->bars.emplace_back(std::nullopt);
    }
  });
  // Left empty when the plan has no target width; the caption below tests this string to choose
  // its wording, so the dashed line and the sentence about it appear together or not at all.
  std::string target;
  if (r.plan.target_width_percent) {
    target = plain(*r.plan.target_width_percent) + "%";
    c.horizontal.push_back({*r.plan.target_width_percent, "target " + target,
                            {colour::kBlack, Marker::kNone, Dash::kDashed}});
  }
  return "<figure class=\"plan-chart\" id=\"width-chart\">\n" + draw_line_chart(c) +
         "<figcaption>How wide total dogs' 95% interval is, as percent of the true total (the "
         "median over usable replicates, with a bar over its Monte Carlo 95% range), for each "
         "number of street surveys; one line per share of compound dogs the compound survey "
         "sees, each with its own marker and line pattern, drawn side by side." +
         (target.empty() ? std::string(" The design file gives no target width.")
                         : " A design meets the target width on or below the dashed line at " +
                               target + "; one whose bar crosses it is borderline.") +
         "</figcaption>\n</figure>\n";
}

std::string coverage_figure(const PlanReport& r) {
  LineChart c;
  c.title = "Intervals of total dogs holding the truth against street surveys, per compound survey";
  c.x_label = "street surveys";
  c.y_label = "intervals holding the truth (%)";
  c.css_class = "line-chart plan-coverage";
  c.x_ticks = street_levels(r);
  c.y_max = 100;
  c.dodge = kCoverageDodge;
  c.series = share_series(r, [](const DesignSummary& d, LineSeries* s) {
    const QuantitySummary& t = total_dogs(d);
    // A missing coverage is not drawn as 0%, which would read as a design whose intervals all miss
    // the truth.
    if (!t.coverage_percent) {
      s->points.emplace_back(d.street_surveys, kNoValue);
      s->bars.emplace_back(std::nullopt);
      return;
    }
    // Two standard errors either side, cut to the range a share can have: a coverage of 98% with
    // an error of 1.4 gives a spread of 2.8 and a bar from 95.2 to 100, not 100.8. A missing error
    // counts as 0, so the bar shrinks to the point.
    const double spread = kBarStandardErrors * t.coverage_se_percent.value_or(0);
    s->points.emplace_back(d.street_surveys, *t.coverage_percent);
    s->bars.emplace_back(std::make_pair(std::max(0.0, *t.coverage_percent - spread),
                                        std::min(100.0, *t.coverage_percent + spread)));
  });
  // Drawn from the same constant that target_words quotes, so the line and the stated target move
  // together.
  c.horizontal.push_back({kCoverageFloorPercent, plain(kCoverageFloorPercent) + "%: trusted from here up",
                          {colour::kBlack, Marker::kNone, Dash::kDashed}});
  c.horizontal.push_back({95, "95% nominal", {colour::kGrey, Marker::kNone, Dash::kDotted}});
  return "<figure class=\"plan-chart\" id=\"coverage-chart\">\n" + draw_line_chart(c) +
         "<figcaption>The share of all replicates whose 95% interval of total dogs holds the "
         "true total (a replicate without one counts as a miss), with bars of \u00b1" +
         plain(kBarStandardErrors) +
         " Monte Carlo standard errors; the shares at one number of street surveys are drawn "
         "side by side. Intervals of a design below the dashed " + plain(kCoverageFloorPercent) +
         "% line are too narrow to trust; the dotted line is the nominal 95%.</figcaption>\n"
         "</figure>\n";
}

}  // namespace

std::string format_plan_html(const PlanReport& r, const PlanHtmlInfo& info) {
  // This form is for the body only. page_head gets the raw name instead, because it escapes the
  // title itself and a title element shows tags such as <bdi> as plain text.
  const std::string file = user_text(info.input_name);
  std::string out =
      page_head("Survey plan: " + info.input_name, kStyle) +
      "<header>\n<h1>Survey plan</h1>\n<p class=\"meta\">Design file <b class=\"input\">" + file +
      "</b> \u00b7 simulated <span class=\"date\">" + escape_html(info.date) +
      "</span> with dogpop " + kDogpopVersion + " \u00b7 " + std::to_string(r.designs.size()) +
      " designs \u00d7 " + std::to_string(r.plan.replicates) +
      " replicates, each fitted as <code>dogpop fit --intervals " +
      interval_kind_name(plan_interval_kind(r.plan)) + "</code> fits a zone \u00b7 " +
      interval_heading(plan_interval_kind(r.plan)) + "s</p>\n</header>\n<main>\n";
  // The verdict comes first so a reader meets the answer before the evidence. Each section closes
  // its own elements, so the calls can be reordered without breaking the markup, but the main
  // element opened above must stay open until the last line.
  out += recommendation_section(r);
  out += population_section(r);
  out += designs_section(r);
  out += "<section id=\"effort\">\n<h2>Precision against effort</h2>\n" + width_figure(r) +
         coverage_figure(r) + "</section>\n";
  return out + "</main>\n" + kPageEnd;
}

}  // namespace dogpop_cli
