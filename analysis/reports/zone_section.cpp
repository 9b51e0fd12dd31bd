// One zone's section of the HTML report.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/reports/charts.h"
#include "analysis/reports/html_parts.h"
#include "analysis/reports/interval_ends.h"
#include "analysis/reports/html_text.h"
#include "analysis/reports/interval_level.h"
#include "analysis/reports/target_verdict_text.h"
#include "dogpop_text/number_text.h"

namespace dogpop_cli::report {
namespace {

// Drops beyond this are far outside any interval a reader cares about and
// would squash the part of the curve that matters.
constexpr double kLargestDropShown = 8;
// The least depth of the curve's axis, so the 1.92 line always has room below it.
constexpr double kSmallestDropShown = 3;

// The text goes into the page as HTML, so a caller escapes whatever comes from the survey file or
// a note before passing it. Some callers rely on this to put bold markup inside a notice.
std::string notice(const std::string& text) { return "<p class=\"notice\">" + text + "</p>\n"; }

// A percent sign is set right against the number and any other unit is set off by a space: 70 with
// "%" and no decimals gives "70%", 12.5 with "dogs" and one decimal gives "12.5 dogs".
std::string value_with_unit(double v, int decimals, const char* unit) {
  return fixed_text(v, decimals) + (std::string(unit) == "%" ? "%" : std::string(" ") + unit);
}

// Builds a row of six cells matching the head in estimates_tables: name, unit, estimate, standard
// error, interval, note. The early returns for parameters that were not estimated fill up with
// empty cells, so a column added to the head has to be added in three places here.
std::string parameter_row(const ParameterResult& pr, int p) {
  const std::string path = std::string("parameters.") + parameter_name(p);
  const int dec = parameter_decimals(p);
  std::string row = "<tr><th scope=\"row\">" + std::string(parameter_name(p)) +
                    " <span class=\"meaning\">" + parameter_meaning(p) + "</span></th><td>" +
                    parameter_quantity(p).unit + "</td>";
  // This comes before any use of pr.value: a parameter that is not identified has no estimate
  // worth printing, so a dash stands in its place and the note says why.
  if (pr.role == Role::kNotIdentified) {
    return row + "<td class=\"num\">\u2013</td><td></td><td></td><td>not identified: " +
           escape_html(pr.note) + "</td></tr>\n";
  }
  // The path names the number by its place in the results, such as "parameters.TDOG.estimate", and
  // the standard error and interval below extend the same path.
  row += "<td class=\"num\">" + number_span(pr.value, dec, path + ".estimate") + "</td>";
  // A fixed value has neither standard error nor interval, since nothing was estimated. It leaves
  // before those cells, which stay blank rather than showing a dash.
  if (pr.role == Role::kFixed) return row + "<td></td><td></td><td>fixed</td></tr>\n";
  row += "<td class=\"num\">" + (pr.se ? number_span(*pr.se, dec, path + ".se") : "\u2013") + "</td>";
  row += "<td class=\"num\">" + (pr.interval ? interval_spans(*pr.interval, dec, path + ".interval") : "") + "</td>";
  // The bound is asked first: an estimate lying on its bound is flagged as such even when it also
  // has an interval, and the words about the interval's ends are then left out.
  std::string flags = pr.bound == Bound::kLower   ? "on lower bound"
                      : pr.bound == Bound::kUpper ? "on upper bound"
                      : pr.interval               ? interval_end_words(*pr.interval)
                                                  : "";
  // The parameter's own note follows the flag after a semicolon, as in "on lower bound; NOTE", or
  // stands alone when there is no flag. Only the note needs escaping, the flags being fixed words
  // of the report.
  if (!pr.note.empty()) flags += (flags.empty() ? "" : "; ") + escape_html(pr.note);
  return row + "<td>" + flags + "</td></tr>\n";
}

// Works as parameter_row does, but with five cells: a derived quantity has no standard error
// column. Without a value the row shows a dash and the note, and with a value the last cell
// describes the interval's ends instead.
std::string derived_row(const DerivedResult& dr, int d) {
  const std::string path = std::string("derived.") + derived_name(d);
  const int dec = derived_decimals(d);
  const dogpop_quantity& q = derived_quantity(d);
  std::string row = "<tr><th scope=\"row\">" + std::string(q.label) + "</th><td>" + q.unit + "</td>";
  if (!dr.value) return row + "<td class=\"num\">\u2013</td><td></td><td>" + escape_html(dr.note) + "</td></tr>\n";
  row += "<td class=\"num\">" + number_span(*dr.value, dec, path + ".estimate") + "</td>";
  row += "<td class=\"num\">" + (dr.interval ? interval_spans(*dr.interval, dec, path + ".interval") : "") + "</td>";
  return row + "<td>" + (dr.interval ? interval_end_words(*dr.interval) : "") + "</td></tr>\n";
}

// Two tables, because parameters have a standard error column and derived quantities do not. The
// column heads written here have to stay in step with the cells of parameter_row and derived_row.
std::string estimates_tables(const ZoneResult& z) {
  std::string out =
      "<div class=\"scroll\"><table class=\"estimates\"><caption>Parameters</caption>\n<thead><tr><th>parameter</th>"
      "<th>unit</th><th>estimate</th><th>std. error</th><th>" + interval_heading(z.interval_kind, z.level) +
      "</th><th>note</th></tr></thead><tbody>\n";
  for (int p = 0; p < kParameterCount; ++p) out += parameter_row(z.parameter[p], p);
  out += "</tbody></table></div>\n<div class=\"scroll\"><table class=\"estimates\"><caption>Derived quantities</caption>\n"
         "<thead><tr><th>quantity</th><th>unit</th><th>estimate</th><th>" +
         interval_heading(z.interval_kind, z.level) + "</th><th>note</th></tr></thead><tbody>\n";
  for (int d = 0; d < kDerivedCount; ++d) out += derived_row(z.derived[d], d);
  return out + "</tbody></table></div>\n";
}

// One row of a light section's table: the quantity, its estimate and interval.
std::string light_row(const std::string& name, const std::optional<double>& value,
                      const std::optional<Interval>& in, int decimals, const std::string& note) {
  std::string row = "<tr><th scope=\"row\">" + name + "</th><td>";
  // A missing estimate or interval leaves its cell empty but still written, so the four columns
  // stay aligned. The name and note are inserted as they come, already fit for HTML.
  if (value) row += fixed_text(*value, decimals);
  row += "</td><td>";
  if (in) row += fixed_text(in->lower, decimals) + " \u2013 " + fixed_text(in->upper, decimals);
  return row + "</td><td>" + note + "</td></tr>\n";
}

// Every parameter and derived quantity in one table, numbers alone: a
// section of some 1.5 kB, for pages of thousands of zones.
std::string light_table(const ZoneResult& z) {
  std::string out = "<div class=\"scroll\"><table class=\"estimates light\">\n<thead><tr><th>quantity</th>"
                    "<th>estimate</th><th>" + level_percent(z.level) +
                    " profile interval</th><th>note</th></tr></thead><tbody>\n";
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = z.parameter[p];
    const std::string name = std::string(parameter_name(p)) + " (" + parameter_unit(p) + ")";
    // The cases are tried in order and the first that holds gives the note, so "on lower bound"
    // hides any words about the interval's ends, as in parameter_row.
    const std::string note = pr.role == Role::kNotIdentified ? "not identified: " + escape_html(pr.note)
                             : pr.role == Role::kFixed        ? std::string("fixed")
                             : pr.bound == Bound::kLower      ? std::string("on lower bound")
                             : pr.bound == Bound::kUpper      ? std::string("on upper bound")
                             : pr.interval                    ? interval_end_words(*pr.interval)
                                                              : std::string();
    // The value of a parameter that is not identified is withheld here, so light_row leaves the
    // estimate cell empty instead of printing a number that means nothing.
    out += light_row(name, pr.role == Role::kNotIdentified ? std::nullopt : std::optional<double>(pr.value),
                     pr.interval, parameter_decimals(p), note);
  }
  for (int d = 0; d < kDerivedCount; ++d) {
    const DerivedResult& dr = z.derived[d];
    // Some quantities may have no unit; the brackets are then dropped, so the name does not end in
    // an empty pair.
    const std::string unit = derived_unit(d);
    out += light_row(std::string(derived_quantity(d).label) + (unit.empty() ? "" : " (" + unit + ")"),
                     dr.value, dr.interval, derived_decimals(d),
                     dr.value ? (dr.interval ? interval_end_words(*dr.interval) : "") : escape_html(dr.note));
  }
  return out + "</tbody></table></div>\n";
}

// What curve_figure needs to know of the quantity on the curve's axis, be it a parameter or the
// derived total. When why_none is empty the estimate is set, and curve_figure dereferences it on
// that promise.
struct CurveSubject {
  std::string name;        // "TDOG", "total dogs"
  std::string meaning;
  std::optional<double> estimate;
  std::optional<Interval> interval;
  std::string why_none;    // set when there is nothing to draw
};

// Maps a curve's index to its quantity, and decides whether a profile makes sense for it at all.
// The reasons in why_none are finished HTML with their notes already escaped, so curve_figure
// passes them on as they are.
CurveSubject curve_subject(const ZoneResult& z, int c) {
  CurveSubject s;
  if (c == kCurveTotalDogs) {
    const DerivedResult& dr = z.derived[kTotalDogs];
    s.name = "total dogs";
    s.meaning = "TDOG + SDOG";
    s.estimate = dr.value;
    s.interval = dr.interval;
    if (!dr.value) s.why_none = "Total dogs cannot be estimated: " + escape_html(dr.note) + ".";
    else if (!dr.interval) s.why_none = "Total dogs has no profile: it rests on fixed values only.";
    return s;
  }
  // Any index other than the total's and TDOG's is taken as SDOG, so a further curve would need a
  // case of its own here.
  const int p = c == kCurveTdog ? kTdog : kSdog;
  const ParameterResult& pr = z.parameter[p];
  s.name = parameter_name(p);
  s.meaning = parameter_meaning(p);
  if (pr.role == Role::kNotIdentified) {
    s.why_none = s.name + " is not identified: " + escape_html(pr.note) +
                 ". Fix it (for example --fix " + s.name + "=VALUE) to estimate the others.";
  } else if (pr.role == Role::kFixed) {
    s.why_none = s.name + " is fixed at " + fixed_text(pr.value, 1) + " dogs, so it has no profile.";
  } else {
    s.estimate = pr.value;
    s.interval = pr.interval;
  }
  return s;
}

// Draws one profile curve with its cut-off line, interval ends and estimate, or a figure holding
// only a notice. The figure element is written either way, so the curve's index in data-curve can
// be found on the page even when there is no chart.
std::string curve_figure(const ZoneResult& z, int c) {
  const CurveSubject s = curve_subject(z, c);
  std::string out = "<figure class=\"curve\" data-curve=\"" + std::to_string(c) + "\">\n";
  const std::vector<CurvePoint>& points = z.curves[c];
  // Two different reasons for having no chart: here the quantity could have a profile but no
  // points were computed. The reason in why_none, tested next, wins when both hold, because it
  // says more about the zone.
  if (s.why_none.empty() && points.empty()) {
    return out + notice("No profile curve of " + s.name +
                        " was computed for this zone (the intervals were skipped or not searched).") +
           "</figure>\n";
  }
  if (!s.why_none.empty()) return out + notice(s.why_none) + "</figure>\n";
  // The depth of the axis follows the deepest finite drop but stays between 3 and 8: drops up to
  // 2.5 give an axis of 3, drops up to 5.4 give 5.4, and a drop of 40 counts as 8.
  double deepest = kSmallestDropShown;
  for (const CurvePoint& p : points) {
    if (std::isfinite(p.drop)) deepest = std::max(deepest, std::min(p.drop, kLargestDropShown));
  }
  LineChart chart;
  chart.title = "Profile log-likelihood of " + s.name + " in zone " + z.zone;
  chart.x_label = s.name + " (dogs)";
  chart.y_label = "log-likelihood below maximum";
  chart.css_class = "line-chart profile";
  LineSeries curve{"profile log-likelihood", {colour::kBlue, Marker::kCircle, Dash::kSolid, true}, {}, true, {}, 2.5};
  for (const CurvePoint& p : points) {
    // Points deeper than the axis are left out rather than drawn at its edge, which would put a
    // false flat end on the curve. Points that are not finite have no place on the chart.
    if (std::isfinite(p.value) && std::isfinite(p.drop) && p.drop <= deepest) {
      // The drop is stored as a positive number and drawn downwards, so the maximum sits at 0 and
      // a drop of 1.92 at -1.92.
      curve.points.emplace_back(p.value, -p.drop);
    }
  }
  // Pairs sort by their first member, the number of dogs, so the line runs from left to right in
  // whatever order the points were computed.
  std::sort(curve.points.begin(), curve.points.end());
  chart.series.push_back(curve);
  const std::string level = level_percent(z.level), drop = fixed_text(z.profile_drop, 2);
  // The interval ends where the curve crosses this line. For a 95% profile interval the usual drop
  // is 1.92, half of 3.84, the 95% point of chi-square with one degree of freedom; a calibrated
  // zone has its own.
  chart.horizontal.push_back({-z.profile_drop, level + " limit (" + drop + " below)",
                              {colour::kBlack, Marker::kNone, Dash::kDashed}});
  if (s.interval) {
    chart.vertical.push_back({s.interval->lower, interval_heading(z.interval_kind, z.level) + " ends",
                              {colour::kVermillion, Marker::kNone, Dash::kDotted}});
    // Only the lower end's line carries the label, as both lines mean the same thing.
    chart.vertical.push_back({s.interval->upper, "", {colour::kVermillion, Marker::kNone, Dash::kDotted}});
  }
  // The estimate is the top of the curve, so its height is 0 by definition. It can be dereferenced
  // because every case without an estimate has returned with why_none.
  chart.points.push_back({*s.estimate, 0, "estimate", {colour::kBlack, Marker::kDiamond, Dash::kSolid, true}});
  chart.y_min = -deepest;
  chart.y_max = 0;
  out += draw_line_chart(chart);
  out += "<figcaption><b>" + s.name + "</b> (" + s.meaning + "): estimate " +
         fixed_text(*s.estimate, 1) + " dogs";
  if (s.interval) {
    // The caption has to say which rule ended the interval: a calibrated cut-off comes from the
    // zone's own bootstrap, so a reader who looks for the familiar 1.92 would otherwise think the
    // chart wrong.
    const bool calibrated = z.interval_kind == IntervalKind::kCalibrated;
    out += ", " + interval_heading(z.interval_kind, z.level) + " " + fixed_text(s.interval->lower, 1) +
           " \u2013 " + fixed_text(s.interval->upper, 1) + " dogs" +
           (calibrated ? " where the curve's drop meets this zone's bootstrap cut-off (not "
                         "always 1.92)"
                       : " where the curve falls " + drop + " below its maximum");
    const std::string ends = interval_end_words(*s.interval);
    if (!ends.empty()) out += " (" + ends + ")";
  }
  return out + ".</figcaption>\n</figure>\n";
}

// Sets the counts of every survey beside what the fit expects, one row a survey. Counts and
// expectations are separate series, since only the expectations have a bar.
std::string street_figure(const ZoneResult& z) {
  if (z.street.empty()) {
    return "<figure class=\"street\">\n" +
           notice("No street surveys to compare with the fit in this zone.") + "</figure>\n";
  }
  DotPlot plot;
  plot.title = "Street surveys of zone " + z.zone + ": counts against the fitted expectation";
  plot.x_label = "dogs counted on one street survey";
  plot.css_class = "dot-plot street";
  plot.x_min = 0;
  DotSeries unmarked_count{"unmarked counted", {colour::kBlue, Marker::kCircle, Dash::kSolid, true}, {}};
  DotSeries unmarked_fit{"expected \u00b1 2 SD", {colour::kBlue, Marker::kSquare, Dash::kSolid, false}, {}};
  DotSeries marked_count{"marked counted", {colour::kVermillion, Marker::kTriangleUp, Dash::kSolid, true}, {}};
  DotSeries marked_fit{"expected \u00b1 2 SD", {colour::kVermillion, Marker::kDiamond, Dash::kDashed, false}, {}};
  // Each pass adds one entry to the categories, to all four series and to the row notes. They are
  // matched by position, so none may be skipped, not even an empty note.
  for (size_t i = 0; i < z.street.size(); ++i) {
    const StreetSurveyFit& s = z.street[i];
    plot.categories.push_back("survey " + std::to_string(i + 1));
    unmarked_count.rows.push_back(PointInterval{static_cast<double>(s.unmarked), {}, {}});
    // The bar is cut at 0 because a count cannot be negative: an expectation of 3 with a standard
    // deviation of 2 gives a bar from 0 to 7, not from -1.
    unmarked_fit.rows.push_back(PointInterval{s.unmarked_expected,
                                              std::max(0.0, s.unmarked_expected - 2 * s.unmarked_sd),
                                              s.unmarked_expected + 2 * s.unmarked_sd});
    marked_count.rows.push_back(PointInterval{static_cast<double>(s.marked), {}, {}});
    marked_fit.rows.push_back(PointInterval{s.marked_expected,
                                            std::max(0.0, s.marked_expected - 2 * s.marked_sd),
                                            s.marked_expected + 2 * s.marked_sd});
    std::string off;
    // A count exactly on the end of its bar still fits: with 10 expected and a standard deviation
    // of 3, the bar runs from 4 to 16, so 16 passes and 17 is named.
    if (std::abs(s.unmarked - s.unmarked_expected) > 2 * s.unmarked_sd) off = "unmarked";
    if (std::abs(s.marked - s.marked_expected) > 2 * s.marked_sd) off += off.empty() ? "marked" : ", marked";
    // Both kinds can be off on one survey, and the note then reads "unmarked, marked off the fit".
    plot.row_notes.push_back(off.empty() ? "" : off + " off the fit");
  }
  plot.series = {unmarked_count, unmarked_fit, marked_count, marked_fit};
  return "<figure class=\"street\">\n" + draw_dot_plot(plot) +
         "<figcaption>Unmarked (blue) and marked (vermillion) dogs counted on each street survey, "
         "beside the number the fitted model expects with \u00b12 standard deviations. A count "
         "outside its bar is named at the right: that survey does not fit the others.</figcaption>\n"
         "</figure>\n";
}

}  // namespace

// Puts the section together from top to bottom: what was fitted, what to beware of, the tables,
// then the charts. The index, not the zone's name, makes the anchor, so names need not be unique
// or fit for an id. A light section has the same text above a single plain table, and no charts.
std::string zone_section(const ZoneResult& z, size_t index, bool light) {
  std::string out = "<section class=\"zone\" id=\"" + zone_anchor(index) + "\" data-zone=\"" +
                    std::to_string(index) + "\">\n<h2>Zone " + user_text(z.zone) + "</h2>\n";
  out += "<p class=\"meta\">Line " + std::to_string(z.line) + " of the survey file \u00b7 " +
         escape_html(z.status);
  // Likelihood, AIC and the counts of evaluations exist only where something was fitted. The
  // paragraph stays open until after this block, so a zone without a fit still gets its line and
  // status.
  if (z.fitted) {
    // The counts the text and JSON reports give; the curves' own points apart.
    out += " \u00b7 log-likelihood " + fixed_text(z.loglik, 4) + " \u00b7 AIC " + fixed_text(z.aic, 2) +
           " \u00b7 " + std::to_string(z.estimated) + " estimated, " + std::to_string(z.evaluations) +
           " evaluations (" + std::to_string(z.interval_evaluations) + " more for intervals";
    if (z.curve_evaluations > 0) {
      out += ", " + std::to_string(z.curve_evaluations) + " more for the curves";
    }
    out += ")";
    if (const std::string model = model_words(z); !model.empty()) out += " \u00b7 " + escape_html(model);
  }
  out += "</p>\n";
  // Failure to converge is reported first and alone: a zone that neither converged nor was fitted
  // gets this notice and not the one about nothing being estimated.
  if (!z.converged) {
    out += notice("<b>The fit did not converge</b> (" + escape_html(z.status) +
                  "). The numbers below are the best point the search found, not a maximum of the "
                  "likelihood, so no curves are drawn for this zone.");
  } else if (!z.fitted) {
    out += notice("<b>Nothing was estimated in this zone</b>: every parameter is fixed or not "
                  "identified, so there are no profiles to draw.");
  }
  // Collects the fixed parameters into one sentence, so that a reader does not take a value the
  // user gave for a finding of the fit.
  std::string fixed;
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = z.parameter[p];
    if (pr.role != Role::kFixed) continue;
    fixed += (fixed.empty() ? "" : ", ") + std::string(parameter_name(p)) + " = " +
             value_with_unit(pr.value, parameter_decimals(p), parameter_unit(p));
  }
  if (!fixed.empty()) out += notice("Held fixed by the user, not estimated: " + fixed + ".");
  out += "<p class=\"verdict\"><b>Coverage:</b> " + escape_html(target_verdict_text(z)) + ".</p>\n";
  // Retention of 100% and a ratio of 1 change nothing, so the line is left out when both hold. If
  // either differs, both are printed.
  if (z.mark_retention != 100 || z.marked_sighting_ratio != 1) {
    const std::string corrections = "mark retention " + dogpop_text::significant(z.mark_retention) +
                                    "%, marked sighting ratio " +
                                    dogpop_text::significant(z.marked_sighting_ratio) + " (given as known)";
    out += "<p class=\"corrections\"><b>Corrections:</b> " + escape_html(corrections) + ".</p>\n";
  }
  if (!z.own_settings.empty()) {
    out += "<p class=\"own-settings\"><b>This zone's own settings</b> (from the survey file): " +
           escape_html(z.own_settings) + ".</p>\n";
  }
  if (!z.sensitivity.empty()) {
    out += "<details class=\"sensitivity\"><summary>Sensitivity to known corrections</summary>\n<ul>\n";
    for (const SensitivityRow& s : z.sensitivity) out += "<li>" + escape_html(s.text) + "</li>\n";
    out += "</ul></details>\n";
  }
  out += "<p class=\"street-fit\"><b>Model check:</b> " +
         escape_html(z.goodness_of_fit_text) + ".</p>\n";
  for (const std::string& w : z.warning_texts) out += notice("Warning: " + escape_html(w));
  out += light ? light_table(z) : estimates_tables(z);
  // The same two conditions as the notices above, which tell the reader that no curves follow.
  // Change them together.
  if (z.converged && z.fitted && !light) {
    // Each heading kept on one printed page with the chart after it.
    for (int c = 0; c < kCurveCount; ++c) {
      const std::string figure = curve_figure(z, c);
      // Only the first curve is wrapped with the heading, to keep the two on one printed page; the
      // later curves may move to a page of their own.
      out += c == 0 ? "<div class=\"keep\">\n<h3>Profile likelihood</h3>\n" + figure + "</div>\n" : figure;
    }
    out += "<div class=\"keep\">\n<h3>Street surveys</h3>\n" + street_figure(z) + "</div>\n";
  }
  if (light) return out + "</section>\n";
  return out + "<p class=\"back\"><a href=\"#overview\">back to the overview</a></p>\n</section>\n";
}

}  // namespace dogpop_cli::report
