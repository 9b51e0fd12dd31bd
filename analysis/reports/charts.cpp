#include "analysis/reports/charts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/reports/html_text.h"
#include "analysis/reports/scale.h"

namespace dogpop_cli::report {
namespace {

// Sizes in SVG user units, which the page shows as CSS pixels at full width:
// 680 fits A4's printable width (180 mm) at 96 per inch.
constexpr double kWidth = 680;
// Every chart is drawn a second time for a phone: 330 fits the report's box
// on a 390 px screen (and inside the page's frame) with text at full size.
constexpr double kNarrowWidth = 330;
constexpr size_t kNarrowCategory = 16;  // characters of a category name on a phone
constexpr double kFont = 12;
constexpr double kTickFont = 11;
// The width of a character of the sans-serif face at kFont, on average: to
// make room for labels without measuring them.
constexpr double kCharWidth = 7.2;
constexpr double kLegendRow = 18;
constexpr double kAxisHeight = 44;  // tick labels and the axis label below the plot
constexpr double kTickLength = 5;
constexpr size_t kLongestCategory = 28;  // longer names are cut, the tooltip has them whole
constexpr const char* kGrid = "#dddddd";
constexpr const char* kBand = "#f3f3f3";

double text_width(const std::string& s, double font = kFont) {
  // UTF-8 continuation bytes add no width.
  size_t chars = 0;
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  return static_cast<double>(chars) * kCharWidth * font / kFont;
}

std::string cut(const std::string& s, size_t longest) {
  size_t chars = 0, i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (chars++ == longest - 1) break;
  }
  return i >= s.size() ? s : s.substr(0, i) + "\u2026";
}

struct Legend {
  std::string name;
  Style style;
  bool line = false;  // a line sample as well as the marker
};

double legend_width(const Legend& item) { return 44 + text_width(item.name); }

// One drawing's size: the wide one for a desktop and paper, the narrow one
// for a phone, which has fewer ticks, shorter names and notes only where a
// row has nothing drawn.
struct Size {
  double width;
  size_t longest_category;
  int dot_ticks, line_ticks;  // at most about this many along x
  bool all_notes;
  const char* css_class;
};
constexpr Size kWide{kWidth, kLongestCategory, 6, 7, true, " wide"};
constexpr Size kNarrow{kNarrowWidth, kNarrowCategory, 4, 4, false, " narrow"};

// Legend entries in rows from `left`, wrapped before the right edge. Returns
// the height they take; draws them when `svg` is given.
double legend(SvgWriter* svg, const std::vector<Legend>& items, double left, double width) {
  if (items.empty()) return 0;
  double x = left, y = 14;
  for (const Legend& item : items) {
    if (x > left && x + legend_width(item) > width) x = left, y += kLegendRow;
    if (svg) {
      if (item.line) svg->line(x, y, x + 24, y, item.style.colour, 2, item.style.dash);
      svg->marker(x + 12, y, item.style);
      svg->text(x + 30, y + 4, item.name, Anchor::kStart, kFont, false, "legend");
    }
    x += legend_width(item);
  }
  return y + kLegendRow - 4;
}

// The horizontal axis under the plot area [left, right] x [top, bottom].
void draw_x_axis(SvgWriter& svg, const LinearScale& x, const Ticks& ticks, double top,
                 double bottom, const std::string& label) {
  for (double t : ticks.values) {
    const double px = x(t);
    svg.line(px, top, px, bottom, kGrid, 1);
    svg.line(px, bottom, px, bottom + kTickLength, colour::kGrey, 1);
    svg.text(px, bottom + kTickLength + kTickFont + 1, fixed_text(t, ticks.decimals),
             Anchor::kMiddle, kTickFont, false, "tick");
  }
  svg.line(x.range_lo, bottom, x.range_hi, bottom, colour::kGrey, 1);
  svg.text((x.range_lo + x.range_hi) / 2, bottom + kAxisHeight - 6, label, Anchor::kMiddle);
}

void draw_y_axis(SvgWriter& svg, const LinearScale& y, const Ticks& ticks, double left,
                 double right, const std::string& label) {
  for (double t : ticks.values) {
    const double py = y(t);
    svg.line(left, py, right, py, kGrid, 1);
    svg.line(left - kTickLength, py, left, py, colour::kGrey, 1);
    svg.text(left - kTickLength - 2, py + 4, fixed_text(t, ticks.decimals), Anchor::kEnd,
             kTickFont, false, "tick");
  }
  svg.line(left, y.range_lo, left, y.range_hi, colour::kGrey, 1);
  svg.vertical_text(14, (y.range_lo + y.range_hi) / 2, label);
}

void widen(double v, double* lo, double* hi) {
  if (!std::isfinite(v)) return;
  *lo = std::min(*lo, v);
  *hi = std::max(*hi, v);
}

// The ends of an axis from its data range [*lo, *hi] (empty when there is
// no data) and its fixed ends. Without data an axis still spans a unit from
// whichever end is fixed, or 0 to 1.
void fix_ends(const std::optional<double>& min, const std::optional<double>& max, double* lo,
              double* hi) {
  const bool empty = !(*lo <= *hi);
  if (min) *lo = *min;
  if (max) *hi = *max;
  if (!empty) return;
  if (min && !max) *hi = *lo + 1;
  else if (max && !min) *lo = *hi - 1;
  else if (!min && !max) *lo = 0, *hi = 1;
}

// Most decimals a given tick is written with; levels of effort are whole
// numbers or simple fractions.
constexpr int kMostTickDecimals = 3;
constexpr double kDecimalsTolerance = 1e-9;

// Ticks exactly at `values`, the axis reaching half the smallest gap beyond
// the outer ones (and beyond the data in [data_lo, data_hi]), so no point
// sits on the plot's edge.
Ticks given_ticks(std::vector<double> values, double data_lo, double data_hi) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  double gap = std::numeric_limits<double>::infinity();
  for (size_t i = 1; i < values.size(); ++i) gap = std::min(gap, values[i] - values[i - 1]);
  if (!std::isfinite(gap)) gap = values[0] == 0 ? 1 : std::abs(values[0]) * 0.2;
  Ticks t;
  t.values = values;
  t.step = gap;
  t.lo = std::min(values.front(), std::isfinite(data_lo) ? data_lo : values.front()) - gap / 2;
  t.hi = std::max(values.back(), std::isfinite(data_hi) ? data_hi : values.back()) + gap / 2;
  for (double v : values) {
    int d = 0;
    while (d < kMostTickDecimals &&
           std::abs(v * std::pow(10.0, d) - std::round(v * std::pow(10.0, d))) > kDecimalsTolerance) {
      ++d;
    }
    t.decimals = std::max(t.decimals, d);
  }
  return t;
}

}  // namespace

Style series_style(size_t i) {
  static const Style styles[] = {
      {colour::kBlue, Marker::kCircle, Dash::kSolid, true},
      {colour::kOrange, Marker::kSquare, Dash::kDashed, false},
      {colour::kBluishGreen, Marker::kTriangleUp, Dash::kDotted, true},
      {colour::kVermillion, Marker::kDiamond, Dash::kSolid, false},
      {colour::kReddishPurple, Marker::kTriangleDown, Dash::kDashed, true},
      {colour::kSkyBlue, Marker::kCircle, Dash::kDotted, false},
  };
  return styles[i % (sizeof styles / sizeof styles[0])];
}

namespace {

// Whether row r of the plot has a point in any series.
bool row_drawn(const DotPlot& plot, size_t r) {
  for (const DotSeries& s : plot.series) {
    if (r < s.rows.size() && s.rows[r]) return true;
  }
  return false;
}

std::string dot_plot_drawing(const DotPlot& plot, const Size& size) {
  const size_t rows = plot.categories.size();
  const size_t series = plot.series.size();
  double label_width = 0, note_width = 0;
  for (const std::string& c : plot.categories) {
    label_width = std::max(label_width, text_width(cut(c, size.longest_category)));
  }
  if (size.all_notes) {
    for (const std::string& note : plot.row_notes) note_width = std::max(note_width, text_width(note));
  }
  const double left = std::max(60.0, label_width + 14);
  const double right = size.width - (note_width > 0 ? note_width + 14 : 20);
  // Each series gets its own line within a row, so intervals never overlap.
  const double series_gap = 9;
  const double lines = plot.overlay ? 1.0 : static_cast<double>(series);
  const double row_height = std::max(22.0, series_gap * lines + 10);
  std::vector<Legend> legend;
  for (const DotSeries& s : plot.series) {
    if (!s.name.empty()) legend.push_back({s.name, s.style, true});
  }
  for (const ReferenceLine& r : plot.references) {
    if (!r.label.empty()) legend.push_back({r.label, {r.style.colour, Marker::kNone, r.style.dash}, true});
  }
  const double top = legend.empty() ? 10 : report::legend(nullptr, legend, left, size.width) + 6;
  const double bottom = top + row_height * static_cast<double>(rows);
  const double height = bottom + kAxisHeight;

  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const DotSeries& s : plot.series) {
    for (const auto& p : s.rows) {
      if (!p) continue;
      widen(p->value, &lo, &hi);
      if (p->lower) widen(*p->lower, &lo, &hi);
      if (p->upper) widen(*p->upper, &lo, &hi);
    }
  }
  for (const ReferenceLine& r : plot.references) widen(r.at, &lo, &hi);
  fix_ends(plot.x_min, plot.x_max, &lo, &hi);
  const Ticks ticks = nice_ticks(lo, hi, size.dot_ticks);
  const LinearScale x{ticks.lo, ticks.hi, left, right};

  SvgWriter svg(size.width, height, plot.title, plot.css_class + size.css_class);
  report::legend(&svg, legend, left, size.width);
  for (size_t r = 0; r < rows; ++r) {
    if (r % 2 == 1) svg.rect(left, top + row_height * static_cast<double>(r), right - left, row_height, kBand);
  }
  draw_x_axis(svg, x, ticks, top, bottom, plot.x_label);
  for (size_t r = 0; r < rows; ++r) {
    const double row_mid = top + row_height * (static_cast<double>(r) + 0.5);
    svg.begin_group("row", plot.categories[r]);
    svg.text(left - 8, row_mid + 4, cut(plot.categories[r], size.longest_category), Anchor::kEnd, kFont, false,
             "category");
    for (size_t s = 0; s < series; ++s) {
      const DotSeries& ds = plot.series[s];
      if (r >= ds.rows.size() || !ds.rows[r]) continue;
      const PointInterval& p = *ds.rows[r];
      const double y = plot.overlay ? row_mid
                                    : row_mid + series_gap * (static_cast<double>(s) - (lines - 1) / 2);
      if (p.lower && p.upper) {
        svg.line(x(*p.lower), y, x(*p.upper), y, ds.style.colour, 2, ds.style.dash);
        svg.line(x(*p.lower), y - 4, x(*p.lower), y + 4, ds.style.colour, 1.5);
        svg.line(x(*p.upper), y - 4, x(*p.upper), y + 4, ds.style.colour, 1.5);
      }
      svg.marker(x(p.value), y, ds.style);
    }
    if (r < plot.row_notes.size() && !plot.row_notes[r].empty()) {
      if (size.all_notes) {
        svg.text(right + 10, row_mid + 4, plot.row_notes[r], Anchor::kStart, kFont, false, "row-note");
      } else if (!row_drawn(plot, r)) {
        svg.text(left + 6, row_mid + 4, plot.row_notes[r], Anchor::kStart, kFont, false, "row-note");
      }
    }
    svg.end_group();
  }
  for (const ReferenceLine& ref : plot.references) {
    svg.line(x(ref.at), top, x(ref.at), bottom, ref.style.colour, 2, ref.style.dash);
  }
  return svg.finish();
}

}  // namespace

std::string draw_dot_plot(const DotPlot& plot) {
  return dot_plot_drawing(plot, kWide) + dot_plot_drawing(plot, kNarrow);
}

namespace {

std::string line_chart_drawing(const LineChart& chart, const Size& size) {
  constexpr double kPlotHeight = 220;  // from the legend's foot to the image's
  const double left = 70, right = size.width - 16;
  std::vector<Legend> legend;
  for (const LineSeries& s : chart.series) {
    if (!s.name.empty()) legend.push_back({s.name, s.markers ? s.style : Style{s.style.colour, Marker::kNone, s.style.dash}, true});
  }
  for (const auto* lines : {&chart.horizontal, &chart.vertical}) {
    for (const ReferenceLine& r : *lines) {
      if (!r.label.empty()) legend.push_back({r.label, {r.style.colour, Marker::kNone, r.style.dash}, true});
    }
  }
  for (const PointMark& p : chart.points) {
    if (!p.label.empty()) legend.push_back({p.label, p.style, false});
  }
  const double top = legend.empty() ? 12 : report::legend(nullptr, legend, left, size.width) + 8;
  const double height = kPlotHeight + top;
  const double bottom = height - kAxisHeight;

  double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
  for (const LineSeries& s : chart.series) {
    for (const auto& [px, py] : s.points) {
      widen(px, &xlo, &xhi);
      widen(py, &ylo, &yhi);
    }
    for (const auto& bar : s.bars) {
      if (bar) widen(bar->first, &ylo, &yhi), widen(bar->second, &ylo, &yhi);
    }
  }
  for (const PointMark& p : chart.points) widen(p.x, &xlo, &xhi), widen(p.y, &ylo, &yhi);
  for (const ReferenceLine& r : chart.vertical) widen(r.at, &xlo, &xhi);
  for (const ReferenceLine& r : chart.horizontal) widen(r.at, &ylo, &yhi);
  fix_ends(chart.y_min, chart.y_max, &ylo, &yhi);
  const Ticks xt = !chart.x_ticks.empty() ? given_ticks(chart.x_ticks, xlo, xhi)
                   : std::isfinite(xlo)   ? nice_ticks(xlo, xhi, size.line_ticks)
                                          : nice_ticks(0, 1, size.line_ticks);
  const Ticks yt = nice_ticks(ylo, yhi, 5);
  const LinearScale x{xt.lo, xt.hi, left, right};
  const LinearScale y{yt.lo, yt.hi, bottom, top};

  SvgWriter svg(size.width, height, chart.title, chart.css_class + size.css_class);
  report::legend(&svg, legend, left, size.width);
  draw_x_axis(svg, x, xt, top, bottom, chart.x_label);
  draw_y_axis(svg, y, yt, left, right, chart.y_label);
  for (const ReferenceLine& r : chart.horizontal) {
    svg.line(left, y(r.at), right, y(r.at), r.style.colour, 1.5, r.style.dash);
  }
  for (const ReferenceLine& r : chart.vertical) {
    svg.line(x(r.at), top, x(r.at), bottom, r.style.colour, 1.5, r.style.dash);
  }
  constexpr double kBarCap = 3;  // half the width of a bar's end
  const double series_count = static_cast<double>(chart.series.size());
  for (size_t i = 0; i < chart.series.size(); ++i) {
    const LineSeries& s = chart.series[i];
    const double shift = chart.dodge * (static_cast<double>(i) - (series_count - 1) / 2);
    std::vector<std::pair<double, double>> points;
    std::vector<std::vector<std::pair<double, double>>> pieces(1);
    svg.begin_group("series", s.name);
    for (size_t k = 0; k < s.points.size(); ++k) {
      const auto& [px, py] = s.points[k];
      if (!std::isfinite(px) || !std::isfinite(py)) {
        if (s.break_at_gaps && !pieces.back().empty()) pieces.emplace_back();
        continue;
      }
      points.emplace_back(x(px) + shift, y(py));
      pieces.back().push_back(points.back());
      if (k < s.bars.size() && s.bars[k]) {
        const double bx = x(px) + shift, lo = y(s.bars[k]->first), hi = y(s.bars[k]->second);
        svg.line(bx, lo, bx, hi, s.style.colour, 1.5);
        svg.line(bx - kBarCap, lo, bx + kBarCap, lo, s.style.colour, 1.5);
        svg.line(bx - kBarCap, hi, bx + kBarCap, hi, s.style.colour, 1.5);
      }
    }
    for (const auto& piece : pieces) {
      if (piece.size() > 1 || pieces.size() == 1) svg.polyline(piece, s.style, 2);
    }
    if (s.markers) {
      for (const auto& [px, py] : points) svg.marker(px, py, s.style, s.marker_size);
    }
    svg.end_group();
  }
  for (const PointMark& p : chart.points) svg.marker(x(p.x), y(p.y), p.style);
  return svg.finish();
}

}  // namespace

std::string draw_line_chart(const LineChart& chart) {
  return line_chart_drawing(chart, kWide) + line_chart_drawing(chart, kNarrow);
}

}  // namespace dogpop_cli::report
