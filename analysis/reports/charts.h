// The two kinds of chart the report draws, each returned as one inline <svg>:
// a dot plot (one row per category, a point and its interval for each
// series) and a line chart (curves of y against x, optionally with a bar
// through each point). Both have axes with round-number ticks, unit labels
// and reference lines, and a legend.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/reports/svg_writer.h"

namespace dogpop_cli::report {

struct ReferenceLine {
  double at = 0;
  std::string label;
  Style style{colour::kBlack, Marker::kNone, Dash::kDashed};
};

struct PointInterval {
  double value = 0;
  std::optional<double> lower, upper;  // both or neither
};

struct DotSeries {
  std::string name;  // in the legend; empty for a plot with one series and no legend
  Style style;
  std::vector<std::optional<PointInterval>> rows;  // one per category; empty: nothing there
};

struct DotPlot {
  std::string title;    // what the chart shows, for screen readers and the tooltip
  std::string x_label;  // with the unit: "coverage of all dogs (%)"
  std::vector<std::string> categories;
  std::vector<std::string> row_notes;  // written at the right of each row, may be empty
  std::vector<DotSeries> series;
  std::vector<ReferenceLine> references;  // vertical lines at x values
  std::optional<double> x_min, x_max;     // fixed ends of the axis, e.g. 0 and 100 percent
  bool overlay = false;  // series share each row's middle line (at most one has a point there)
  std::string css_class = "dot-plot";
};

std::string draw_dot_plot(const DotPlot& plot);

struct LineSeries {
  std::string name;
  Style style;
  std::vector<std::pair<double, double>> points;  // in the order drawn
  bool markers = false;  // mark every point as well as joining them
  // Empty, or one per point: a vertical bar from lower to upper y through it
  // (an uncertainty), or nothing at that point.
  std::vector<std::optional<std::pair<double, double>>> bars;
  // Half the marker's size in pixels: small on dense curves, larger where
  // the shape is what tells a few points' series apart.
  double marker_size = 2.5;
  // A point with a non-finite y (a design with nothing to show) breaks the
  // line there instead of being passed over, so no line suggests a value
  // that is not there.
  bool break_at_gaps = false;
};

// The i-th of several series on one chart: colour, marker, fill and dash
// all change from one to the next, so each series can be told apart by
// shape alone. Repeats after six.
Style series_style(size_t i);

struct PointMark {
  double x = 0, y = 0;
  std::string label;
  Style style;
};

struct LineChart {
  std::string title;
  std::string x_label, y_label;
  std::vector<LineSeries> series;
  std::vector<ReferenceLine> vertical, horizontal;
  std::vector<PointMark> points;
  std::optional<double> y_min, y_max;
  // When given, the x ticks are exactly these values (a few levels of effort,
  // say 1, 2, 3 and 5 street surveys) with a margin beyond the outer ones;
  // otherwise round numbers around the data.
  std::vector<double> x_ticks;
  // Pixels between the series at one x, so points and bars that coincide
  // stay apart; 0 draws every series at its own x.
  double dodge = 0;
  std::string css_class = "line-chart";
};

std::string draw_line_chart(const LineChart& chart);

}  // namespace dogpop_cli::report
