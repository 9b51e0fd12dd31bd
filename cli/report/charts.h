// The two kinds of chart the report draws, each returned as one inline <svg>:
// a dot plot (one row per category, a point and its interval for each
// series) and a line chart (curves of y against x). Both have axes with
// round-number ticks, unit labels and reference lines, and a legend.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/report/svg_writer.h"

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
};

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
  std::string css_class = "line-chart";
};

std::string draw_line_chart(const LineChart& chart);

}  // namespace dogpop_cli::report
