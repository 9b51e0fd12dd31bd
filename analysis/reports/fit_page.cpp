/*
 * Builds the HTML fit report from zones handed over one at a time. The number of zones, given
 * first, settles whether the page is full or light. FitPage::add then tallies each zone and
 * renders its overview row, and write puts out the page in document order after the last zone is
 * in. A full page keeps the zones, since its charts sort them; a light one keeps rendered sections
 * and at most two zones, enough to name the run's intervals. format_html runs the same steps into
 * one string.
 */
#include "dogpop_reports/fit_page.h"

#include <algorithm>
#include <numeric>

#include "analysis/reports/campaign_summary.h"
#include "analysis/reports/charts.h"
#include "analysis/reports/html_page.h"
#include "analysis/reports/html_parts.h"
#include "analysis/reports/html_text.h"
#include "analysis/reports/interval_level.h"
#include "dogpop_reports/version.h"

namespace dogpop_cli {
namespace {

using namespace report;

// The fit report's own rules, after the common ones. Print: each zone on a new page.
constexpr const char* kStyle = R"(
.status { display: block; font-size: .85em; }
.needs { font-size: 1.05em; overflow-wrap: anywhere; }
/* The zone and its verdict stay in view as the rest of the table scrolls. */
table.overview .zone, table.overview .verdict { position: sticky; background: #fff; z-index: 1;
  box-sizing: border-box; }
table.overview .zone { left: 0; width: 8.5em; min-width: 8.5em; max-width: 8.5em; }
table.overview .verdict { left: 8.5em; width: 6.5em; min-width: 6.5em; box-shadow: 2px 0 0 #ccc; }
dl.warnings dt { font-weight: bold; margin-top: .5em; overflow-wrap: anywhere; }
dl.warnings dd { margin-left: 1.2em; overflow-wrap: anywhere; }
.verdict-below { font-weight: bold; }
.verdict-above { font-style: italic; }
/* A light page of thousands of zones: the browser lays out a zone's section
   only when it comes into view, and the overview's columns from its first rows. */
main.light section.zone { content-visibility: auto; contain-intrinsic-size: auto 420px; }
main.light table.overview { table-layout: fixed; }
table.light td { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
table.light td:last-child { text-align: left; white-space: normal; }
@media print {
  section.zone { break-before: page; }
  .back { display: none; }
}
)";

// Up to this many zones the page shows everything: the charts of every
// zone in the overview, each zone's curves and street surveys, and every
// number with its exact value for programs. A page with all of that weighs
// some 47 kB a zone, more than a browser opens for thousands of zones: past
// this, the page is light (the overview's table and warnings, and a section
// of tables per zone), which keeps 10,000 zones under 30 MB.
constexpr size_t kZonesDrawn = 200;
// Groups of warnings listed in the overview of a light page; the rest are in the sections.
constexpr size_t kWarningsListed = 200;

// The limit itself is still a full page: 200 zones are drawn, 201 make a light page.
// page_draws_curves tests the same limit the other way round and has to agree.
bool light_page(size_t zone_count) { return zone_count > kZonesDrawn; }

// The target comes from the index, not the name, so it has to be the index the zone's section is
// rendered with: its place in the order of adding.
std::string zone_link(const std::string& name, size_t i) {
  return "<a href=\"#" + zone_anchor(i) + "\">" + user_text(name) + "</a>";
}

// An estimate over its interval in one table cell; a dash when there is none.
// On a light page, the numbers alone.
std::string value_cell(const std::optional<double>& value, const std::optional<Interval>& in,
                       int decimals, const std::string& path, const std::string& missing, bool light) {
  if (!value) return "<td class=\"num\" title=\"" + escape_html(missing) + "\">\u2013</td>";
  if (light) {
    std::string cell = "<td class=\"num\">" + fixed_text(*value, decimals);
    if (in) cell += "<span class=\"iv\">" + fixed_text(in->lower, decimals) + " \u2013 " + fixed_text(in->upper, decimals) + "</span>";
    return cell + "</td>";
  }
  std::string cell = "<td class=\"num\">" + number_span(*value, decimals, path + ".estimate");
  if (in) cell += "<span class=\"iv\">" + interval_spans(*in, decimals, path + ".interval") + "</span>";
  return cell + "</td>";
}

// A parameter that is not identified still holds a number; it becomes no value here, so that
// tables and charts do not show it as an estimate.
std::optional<double> estimate_of(const ParameterResult& pr) {
  if (pr.role == Role::kNotIdentified) return std::nullopt;
  return pr.value;
}

// The zones' warnings after their table, each said once under every zone
// it concerns; a light page lists the first groups, the rest are in the
// zones' sections.
std::string warnings_list(const CampaignTally& tally, const CampaignTally::Markup& m, bool light) {
  const std::vector<WarningGroup> groups = tally.warning_groups();
  if (groups.empty()) return "";
  std::string out = "<h3 id=\"warnings\">Warnings, by zone</h3>\n<dl class=\"warnings\">\n";
  // A full page lists every group. On a light page 250 groups give 200 entries and a closing line
  // for the other 50, while 150 are listed whole without that line.
  const size_t listed = light ? std::min(groups.size(), kWarningsListed) : groups.size();
  for (size_t g = 0; g < listed; ++g) {
    out += "<dt>" + tally.zone_list(groups[g].zones, m) + "</dt>\n";
    for (const std::string& w : groups[g].warnings) out += "<dd>" + escape_html(w) + "</dd>\n";
  }
  if (listed < groups.size()) {
    out += "<dt>and " + std::to_string(groups.size() - listed) +
           " more warnings</dt>\n<dd>each in its zone's section</dd>\n";
  }
  return out + "</dl>\n";
}

// The overview table's row of zone `i`.
std::string overview_row(const ZoneResult& z, size_t i, bool light) {
  const TargetVerdict v = z.verdict;
  const char* verdict_class = v == TargetVerdict::kBelow   ? "verdict verdict-below"
                              : v == TargetVerdict::kAbove ? "verdict verdict-above"
                                                           : "verdict verdict-unclear";
  std::string out = "<tr data-zone=\"" + std::to_string(i) + "\"><th scope=\"row\" class=\"zone\">" +
                    zone_link(z.zone, i);
  if (!z.converged) out += "<span class=\"status\">did not converge</span>";
  out += "</th>";
  out += std::string("<td class=\"") + verdict_class + "\">" + verdict_words(v) + "</td>";
  const DerivedResult& coverage = z.derived[kCoverageAll];
  out += value_cell(coverage.value, coverage.interval, 1, "derived.coverage_all_dogs", coverage.note, light);
  const DerivedResult& more = z.derived[kDogsToVaccinate];
  out += value_cell(more.value, more.interval, 0, "derived.dogs_to_vaccinate", more.note, light);
  const DerivedResult& total = z.derived[kTotalDogs];
  out += value_cell(total.value, total.interval, 0, "derived.total_dogs", total.note, light);
  for (int p : {kTdog, kSdog}) {
    const ParameterResult& pr = z.parameter[p];
    out += value_cell(estimate_of(pr), pr.interval, 0, std::string("parameters.") + parameter_name(p), pr.note, light);
  }
  return out + "</tr>\n";
}

// What the campaign needs in one line and the head of the zones' table,
// whose rows follow.
std::string overview_start(const CampaignTally& tally, const CampaignTally::Markup& markup,
                           const HtmlReportInfo& info) {
  const std::string target = fixed_text(info.coverage_target, 0) + "%";
  std::string out = "<section id=\"overview\">\n<h2>Overview</h2>\n<p class=\"needs\">" +
                    tally.needs_line(markup) + "</p>\n";
  auto heading = [](int d) {
    const std::string unit = derived_unit(d);
    return "<th>" + std::string(derived_quantity(d).label) + (unit == "%" ? " (%)" : "") + "</th>";
  };
  // The zone and its verdict first: they stay in view as the rest scrolls.
  return out + "<div class=\"scroll\"><table class=\"overview\">\n<thead><tr><th class=\"zone\">zone</th>"
         "<th class=\"verdict\">against the " + target + " target</th>" +
         heading(kCoverageAll) + heading(kDogsToVaccinate) + heading(kTotalDogs) +
         "<th>compound dogs (TDOG)</th><th>street dogs (SDOG)</th></tr></thead>\n<tbody>\n";
}

// The end of the zones' table, then their warnings; `run` says the run's
// intervals (interval_level.h).
std::string overview_end(const CampaignTally& tally, const CampaignTally::Markup& markup,
                         const std::vector<ZoneResult>& run, bool light) {
  const std::string level = level_percent(run_level(run));
  const std::string kind = run_kind(run) == IntervalKind::kCalibrated
                               ? level + " calibrated interval (the likelihood-ratio test inverted "
                                         "with a parametric bootstrap)"
                               : level + " profile-likelihood interval";
  const std::string out =
      "</tbody>\n</table></div>\n<p class=\"meta\">Each cell: the estimate, and below it its " +
      kind + ". Zone names link to their sections. " + std::to_string(tally.converged()) + " of " +
      std::to_string(tally.zones()) + " converged.</p>\n";
  return out + warnings_list(tally, markup, light) + "</section>\n";
}

// Text of a page too large to copy whole, in pieces of about this size.
constexpr size_t kPieceBytes = size_t{1} << 20;

// Opens a new piece when the text would not fit whole, so no row or section is split. After
// 1,000,000 bytes, 40,000 more stay within the limit of 1,048,576 and 60,000 do not. A text above
// the limit gets a piece of its own size.
void append(std::vector<std::string>* pieces, const std::string& text) {
  if (pieces->empty() || pieces->back().size() + text.size() > kPieceBytes) {
    pieces->emplace_back();
    pieces->back().reserve(std::max(kPieceBytes, text.size()));
  }
  pieces->back() += text;
}

bool put_all(const std::vector<std::string>& pieces, const std::function<bool(const std::string&)>& put) {
  for (const std::string& piece : pieces) {
    if (!put(piece)) return false;
  }
  return true;
}

// Zone indices, largest `key` first; zones without one last, in file order.
std::vector<size_t> order_by(const std::vector<ZoneResult>& zones,
                             std::optional<double> (*key)(const ZoneResult&)) {
  std::vector<size_t> order(zones.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const auto ka = key(zones[a]), kb = key(zones[b]);
    if (ka && kb) return *ka > *kb;
    // A zone with a key goes before one without. Two without compare as equal both ways, which the
    // sort needs and which keeps them in file order.
    return ka.has_value() && !kb.has_value();
  });
  return order;
}

// The charts read derived values through here, so a zone that did not converge has no point and
// sorts last even where it holds a value.
std::optional<double> shown_derived(const ZoneResult& z, int d) {
  if (!z.converged) return std::nullopt;
  return z.derived[d].value;
}

std::optional<PointInterval> point_of(std::optional<double> value, const std::optional<Interval>& in) {
  if (!value) return std::nullopt;
  PointInterval p{*value, {}, {}};
  // The comma keeps both assignments under the if; as two statements without braces, the second
  // would read an interval that may be absent.
  if (in) p.lower = in->lower, p.upper = in->upper;
  return p;
}

// Convergence is asked first: the charts pass no value in that case either, which would otherwise
// be put down as not estimated. An empty string means the value is there.
std::string missing_note(const ZoneResult& z, const std::optional<double>& value) {
  if (!z.converged) return "did not converge";
  return value ? "" : "not estimated";
}

// Each verdict is a series, each zone a row. A zone adds one entry to every series, its point in
// the one for its verdict and nothing in the others, so entry k belongs to category k throughout.
// Leaving out the empty entries would move later zones to the wrong row.
std::string coverage_section(const std::vector<ZoneResult>& zones, const HtmlReportInfo& info) {
  const std::string target = fixed_text(info.coverage_target, 0) + "%";
  DotPlot plot;
  plot.title = "Coverage of all dogs per zone against the " + target + " target";
  plot.x_label = "coverage of all dogs (%)";
  plot.css_class = "dot-plot coverage";
  plot.x_min = 0;
  plot.x_max = 100;
  DotSeries below{"below target", {colour::kVermillion, Marker::kTriangleDown, Dash::kSolid, true}, {}};
  DotSeries above{"above target", {colour::kBluishGreen, Marker::kTriangleUp, Dash::kSolid, true}, {}};
  DotSeries unclear{"cannot tell", {colour::kBlue, Marker::kCircle, Dash::kDashed, false}, {}};
  for (size_t i : order_by(zones, [](const ZoneResult& z) { return shown_derived(z, kCoverageAll); })) {
    const ZoneResult& z = zones[i];
    const TargetVerdict v = z.verdict;
    const std::optional<double> value = shown_derived(z, kCoverageAll);
    const auto point = point_of(value, z.derived[kCoverageAll].interval);
    plot.categories.push_back(z.zone);
    below.rows.push_back(v == TargetVerdict::kBelow ? point : std::nullopt);
    above.rows.push_back(v == TargetVerdict::kAbove ? point : std::nullopt);
    unclear.rows.push_back(v == TargetVerdict::kCannotTell ? point : std::nullopt);
    const std::string missing = missing_note(z, value);
    plot.row_notes.push_back(missing.empty() ? verdict_words(v) : missing);
  }
  plot.series = {below, above, unclear};
  plot.overlay = true;
  plot.references.push_back({info.coverage_target, "target " + target,
                             {colour::kBlack, Marker::kNone, Dash::kDashed}});
  // A heading and its chart are kept on one printed page.
  return "<section id=\"coverage\">\n<div class=\"keep\">\n<h2>Coverage against the " + target +
         " target</h2>\n<figure>\n" +
         draw_dot_plot(plot) +
         "<figcaption>Vaccination coverage of all dogs (compound and street) per zone, highest "
         "first, with its " + level_percent(run_level(zones)) +
         " interval. <b>Below target</b>: the whole interval is under the "
         "line; <b>above target</b>: the whole interval is over it; <b>cannot tell</b>: the "
         "interval reaches the line.</figcaption>\n</figure>\n</div>\n</section>\n";
}

// Both charts share one order, by total dogs, so a zone has the same place in each; the second is
// therefore not sorted by either of the values it draws.
std::string dogs_section(const std::vector<ZoneResult>& zones) {
  const std::vector<size_t> order =
      order_by(zones, [](const ZoneResult& z) { return shown_derived(z, kTotalDogs); });
  DotPlot total;
  total.title = "Total dogs per zone";
  total.x_label = "total dogs (compound and street)";
  total.css_class = "dot-plot total-dogs";
  total.x_min = 0;
  DotSeries totals{"", {colour::kBlack, Marker::kCircle, Dash::kSolid, true}, {}};
  DotPlot split;
  split.title = "Compound dogs and street dogs per zone";
  split.x_label = "dogs";
  split.css_class = "dot-plot owned-street";
  split.x_min = 0;
  DotSeries owned{"compound dogs (TDOG)", {colour::kBlue, Marker::kCircle, Dash::kSolid, true}, {}};
  DotSeries street{"street dogs (SDOG)", {colour::kOrange, Marker::kSquare, Dash::kDashed, false}, {}};
  for (size_t i : order) {
    const ZoneResult& z = zones[i];
    const std::optional<double> value = shown_derived(z, kTotalDogs);
    total.categories.push_back(z.zone);
    split.categories.push_back(z.zone);
    totals.rows.push_back(point_of(value, z.derived[kTotalDogs].interval));
    total.row_notes.push_back(missing_note(z, value));
    const ParameterResult& t = z.parameter[kTdog];
    const ParameterResult& s = z.parameter[kSdog];
    // Parameters do not pass through shown_derived, so convergence is tested here; estimate_of
    // then drops a count that is not identified.
    owned.rows.push_back(z.converged ? point_of(estimate_of(t), t.interval) : std::nullopt);
    street.rows.push_back(z.converged ? point_of(estimate_of(s), s.interval) : std::nullopt);
    // One note per row, the first that applies: with both counts fixed, the row says that street
    // dogs are fixed.
    split.row_notes.push_back(!z.converged ? "did not converge"
                              : s.role == Role::kNotIdentified ? "street dogs not identified"
                              : s.role == Role::kFixed         ? "street dogs fixed"
                              : t.role == Role::kFixed         ? "compound dogs fixed"
                                                               : "");
  }
  total.series = {totals};
  split.series = {owned, street};
  return "<section id=\"dogs\">\n<div class=\"keep\">\n<h2>Dogs per zone</h2>\n<figure>\n" +
         draw_dot_plot(total) + "<figcaption>Total dogs per zone, most first, with " +
         level_percent(run_level(zones)) + " intervals.</figcaption>\n</figure>\n"
         "</div>\n"
         "<figure>\n" + draw_dot_plot(split) +
         "<figcaption>Dogs kept by compounds (filled circles, solid bars) and street dogs that "
         "belong to no compound (hollow squares, dashed bars), with " +
         level_percent(run_level(zones)) + " intervals.</figcaption>\n"
         "</figure>\n</section>\n";
}

// The header's "95% calibrated intervals", or that there are none.
std::string intervals_words(const std::vector<ZoneResult>& zones) {
  const IntervalKind kind = run_kind(zones);
  return kind == IntervalKind::kNone ? "no intervals" : interval_heading(kind, run_level(zones)) + "s";
}

// What reruns a calibrated run's draws; nothing for other kinds.
std::string rerun_footer(const std::vector<ZoneResult>& zones) {
  if (run_kind(zones) != IntervalKind::kCalibrated) return "";
  return "<footer class=\"rerun\"><p>Calibrated intervals from seed <b class=\"seed\">" +
         std::to_string(run_seed(zones)) + "</b> with <b class=\"replicates\">" +
         std::to_string(run_replicates(zones)) +
         "</b> replicates per cut-off: the same seed and file give the same report.</p></footer>\n";
}

}  // namespace

bool page_draws_curves(size_t zone_count) { return zone_count <= kZonesDrawn; }

// The tally reads the target from info_, as the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so info_ has to be declared before tally_.
FitPage::FitPage(size_t zone_count, HtmlReportInfo info)
    : light_(light_page(zone_count)),
      info_(std::move(info)),
      tally_(std::make_unique<CampaignTally>(info_.coverage_target)) {}

// Defined here, where CampaignTally is a complete type, as the unique_ptr needs to delete it.
FitPage::~FitPage() = default;

void FitPage::add(ZoneResult zone) {
  // Read before the tally takes the zone, so the first zone gets 0. Tally, row and section share
  // this index, which is what lets links find their sections.
  const size_t i = tally_->zones();
  tally_->add(zone, i);
  append(&rows_, overview_row(zone, i, light_));
  if (!light_) {
    // Moved only now that the tally and the row are done with it. Position i in zones_ is zone i,
    // which write relies on for the sections.
    zones_.push_back(std::move(zone));
    return;
  }
  // Has to come before the move below, which would leave little to render.
  append(&sections_, report::zone_section(zone, i, true));
  // What the run's intervals are (interval_level.h): the first zone, and
  // the first with intervals.
  if (zones_.empty() ||
      (zones_.size() == 1 && run_kind(zones_) == IntervalKind::kNone &&
       zone.interval_kind != IntervalKind::kNone)) {
    zones_.push_back(std::move(zone));
  }
}

// To be called after the last add, as the head already speaks for the whole run. Returns false at
// the first piece that put refuses and calls put no more after that.
bool FitPage::write(const std::function<bool(const std::string&)>& put) const {
  const CampaignTally& tally = *tally_;
  // The order matters: a link to a zone, bold text, plain text. The last two take and return the
  // same types, so swapping them would still compile.
  const CampaignTally::Markup markup{
      [&tally](size_t i) { return zone_link(tally.name(i), i); },
      [](const std::string& s) { return "<b>" + escape_html(s) + "</b>"; },
      [](const std::string& s) { return escape_html(s); }};
  const std::string file = user_text(info_.input_name);
  const std::string head =
      page_head("Dog population by zone: " + info_.input_name, kStyle) +
      "<header>\n<h1>Dog population by zone</h1>\n<p class=\"meta\">Survey file "
      "<b class=\"input\">" + file + "</b> \u00b7 fitted <span class=\"date\">" +
      escape_html(info_.date) + "</span> with dogpop " + kDogpopVersion +
      " \u00b7 " + intervals_words(zones_) + "</p>\n</header>\n" +
      (light_ ? "<main class=\"light\">\n" : "<main>\n");
  // The rows go out in the pieces append made, so a large table is not gathered into one more
  // string before it is written.
  if (!put(head + overview_start(tally, markup, info_)) || !put_all(rows_, put)) return false;
  std::string out = overview_end(tally, markup, zones_, light_);
  if (light_) {
    out += "<p class=\"notice\">With " + std::to_string(tally.zones()) + " zones (more than " +
           std::to_string(kZonesDrawn) + "), the page is kept light so that it opens: no charts, and "
           "each zone's section has its tables alone. Fit a smaller survey file, or read the "
           "--json report, for the curves and the exact values.</p>\n";
    if (!put(out) || !put_all(sections_, put)) return false;
    // Emptied because it is put once more after the branch, and the notice would then appear
    // twice.
    out.clear();
  } else {
    // The charts need every zone, which just a full page has in zones_, and their order is known
    // only after the last one is in.
    out += coverage_section(zones_, info_);
    out += dogs_section(zones_);
    for (size_t i = 0; i < zones_.size(); ++i) out += report::zone_section(zones_[i], i, false);
  }
  return put(out + "</main>\n" + rerun_footer(zones_) + kPageEnd);
}

std::string format_html(const std::vector<ZoneResult>& zones, const HtmlReportInfo& info) {
  FitPage page(zones.size(), info);
  for (const ZoneResult& z : zones) page.add(z);
  std::string out;
  // The result of write is not looked at: this function accepts each piece, so it cannot be false.
  page.write([&out](const std::string& piece) {
    out += piece;
    return true;
  });
  return out;
}

}  // namespace dogpop_cli
