// The drawing module under the HTML report: round-number ticks, scales,
// escaping, and charts that keep outside text as text.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/reports/charts.h"
#include "analysis/reports/html_text.h"
#include "analysis/reports/scale.h"
#include "tests/text_count.h"

namespace dogpop_cli::report {
namespace {

using dogpop_test::count_of;

// A chart comes as two drawings, for a wide page and for a phone: each
// <svg> element on its own.
std::vector<std::string> drawings(const std::string& svg) {
  std::vector<std::string> out;
  for (size_t at = 0; at < svg.size();) {
    const size_t end = svg.find("</svg>\n", at) + 7;
    out.push_back(svg.substr(at, end - at));
    at = end;
  }
  return out;
}

struct TickCase {
  double lo, hi;
  std::vector<double> ticks;
  int decimals;
};

TEST(NiceTicks, RoundNumbersAroundTheData) {
  const TickCase cases[] = {
      {0, 100, {0, 20, 40, 60, 80, 100}, 0},
      {0.3, 9.7, {0, 2, 4, 6, 8, 10}, 0},
      {-4.2, 0, {-5, -4, -3, -2, -1, 0}, 0},
      {0.012, 0.048, {0.01, 0.02, 0.03, 0.04, 0.05}, 2},
      {169, 670, {0, 200, 400, 600, 800}, 0},
      {-8, 0, {-8, -6, -4, -2, 0}, 0},
  };
  for (const TickCase& c : cases) {
    const Ticks t = nice_ticks(c.lo, c.hi, 6);
    ASSERT_EQ(t.values.size(), c.ticks.size()) << c.lo << " .. " << c.hi;
    for (size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(t.values[i], c.ticks[i], 1e-12);
    EXPECT_EQ(t.decimals, c.decimals) << c.lo << " .. " << c.hi;
  }
}

TEST(NiceTicks, AlwaysCoverTheRangeWithFewRoundSteps) {
  const double ranges[][2] = {{0, 1},      {1e-7, 3e-7}, {432, 526},  {-1.92, 0},   {0.5, 99.99},
                              {1e6, 1.7e6}, {-300, 250},  {13, 13.01}, {7, 7},       {0, 0},
                              {99, 101},   {2.4e-3, 9e4}};
  for (const auto& r : ranges) {
    const Ticks t = nice_ticks(r[0], r[1], 6);
    SCOPED_TRACE(std::to_string(r[0]) + " .. " + std::to_string(r[1]));
    ASSERT_GE(t.values.size(), 2u);
    EXPECT_LE(t.values.size(), 7u);
    EXPECT_LE(t.lo, r[0]);
    EXPECT_GE(t.hi, r[1]);
    const double mantissa = t.step / std::pow(10.0, std::floor(std::log10(t.step)));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                std::abs(mantissa - 5) < 1e-9) << t.step;
    for (double v : t.values) EXPECT_NEAR(v / t.step, std::round(v / t.step), 1e-6);
    // Neighbouring ticks must not read the same at the decimals given.
    EXPECT_NE(fixed_text(t.values[0], t.decimals), fixed_text(t.values[1], t.decimals));
  }
}

TEST(LinearScale, MapsAndFlips) {
  const LinearScale x{0, 100, 50, 650};
  EXPECT_DOUBLE_EQ(x(0), 50);
  EXPECT_DOUBLE_EQ(x(70), 470);
  const LinearScale y{-4, 0, 200, 20};  // screen y grows downwards
  EXPECT_DOUBLE_EQ(y(0), 20);
  EXPECT_DOUBLE_EQ(y(-4), 200);
  EXPECT_DOUBLE_EQ(LinearScale({5, 5, 0, 10})(5), 5);
}

TEST(HtmlText, EscapesEverythingThatCouldBeMarkup) {
  EXPECT_EQ(escape_html("Zone <b>\"A\" & 'B'</b>"),
            "Zone &lt;b&gt;&quot;A&quot; &amp; &#39;B&#39;&lt;/b&gt;");
  EXPECT_EQ(escape_html("Kibéra"), "Kibéra");
  EXPECT_EQ(fixed_text(-0.04, 1), "0.0");
  EXPECT_EQ(fixed_text(-1.92, 2), "\u22121.92");
  EXPECT_EQ(fixed_text(69.95, 0), "70");
  EXPECT_EQ(std::stod(exact_text(0.1 + 0.2)), 0.1 + 0.2);
}

TEST(Charts, OutsideTextStaysText) {
  DotPlot plot;
  plot.title = "a <title>";
  plot.x_label = "dogs & more";
  plot.categories = {"<script>alert(1)</script>", "a zone whose name goes on and on beyond any width"};
  plot.series = {{"series \"one\"", {}, {PointInterval{10, 5, 15}, std::nullopt}}};
  plot.row_notes = {"below target", ""};
  plot.references = {{70, "target 70%"}};
  const std::string both = draw_dot_plot(plot);
  EXPECT_EQ(both.find("<script"), std::string::npos);
  const std::string svg = drawings(both)[0];
  EXPECT_NE(svg.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(svg.find("dogs &amp; more"), std::string::npos);
  EXPECT_NE(svg.find("series &quot;one&quot;"), std::string::npos);
  // A long name is cut on the chart and kept whole in its tooltip.
  EXPECT_NE(svg.find("<title>a zone whose name goes on and on beyond any width</title>"), std::string::npos);
  EXPECT_NE(svg.find(">a zone whose name goes on a\u2026<"), std::string::npos);
  EXPECT_EQ(count_of(svg, "<g class=\"row\">"), 2u);
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST(Charts, LineChartDrawsOnlyFinitePoints) {
  LineChart chart;
  chart.title = "profile";
  chart.series = {{"curve", {}, {{1, -2}, {2, 0}, {3, NAN}, {4, -1}}, false, {}, 2.5}};
  chart.horizontal = {{-1.92, "95% limit"}};
  const std::string svg = draw_line_chart(chart);
  const size_t at = svg.find("<polyline points=\"");
  ASSERT_NE(at, std::string::npos);
  const std::string points = svg.substr(at, svg.find('"', at + 18) - at);
  EXPECT_EQ(count_of(points, ","), 3u);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
}

// The text of every element `<tag ...attributes...>text<` in an SVG.
std::vector<std::string> texts_after(const std::string& svg, const std::string& opening) {
  std::vector<std::string> out;
  for (size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
    const size_t from = at + opening.size();
    out.push_back(svg.substr(from, svg.find('<', from) - from));
  }
  return out;
}

// The cx of every circle in the series group named `name`.
std::vector<double> circle_xs(const std::string& svg, const std::string& name) {
  const size_t group = svg.find("<g class=\"series\"><title>" + name + "</title>");
  const std::string body = svg.substr(group, svg.find("</g>", group) - group);
  std::vector<double> out;
  for (const std::string& x : texts_after(body, "<circle cx=\"")) out.push_back(std::stod(x));
  return out;
}

TEST(Charts, LineChartWithBarsAtGivenLevelsOfEffort) {
  LineChart chart;
  chart.title = "coverage";
  const Style same{colour::kBlue, Marker::kCircle, Dash::kSolid, true};
  chart.series = {{"a", same, {{1, 90}, {5, 95}}, true, {std::make_pair(80.0, 100.0), std::nullopt}, 4},
                  {"b", same, {{1, 92}, {5, 96}}, true, {std::make_pair(88.0, 96.0), std::make_pair(93.0, 99.0)}, 4}};
  chart.x_ticks = {5, 1, 2, 3};
  chart.dodge = 10;
  const std::string svg = drawings(draw_line_chart(chart))[0];
  // Ticks exactly at the levels, whole numbers, nothing at 4.
  const std::vector<std::string> x_ticks = texts_after(svg, "text-anchor=\"middle\" class=\"tick\">");
  EXPECT_EQ(x_ticks, (std::vector<std::string>{"1", "2", "3", "5"}));
  // The y axis reaches the lowest bar, not only the lowest point.
  const std::vector<std::string> y_ticks = texts_after(svg, "text-anchor=\"end\" class=\"tick\">");
  ASSERT_FALSE(y_ticks.empty());
  EXPECT_LE(std::stod(y_ticks.front()), 80);
  // A bar is three lines (the bar and its two ends); series a has one bar, b two.
  auto lines_in = [&](const std::string& name) {
    const size_t group = svg.find("<g class=\"series\"><title>" + name + "</title>");
    return count_of(svg.substr(group, svg.find("</g>", group) - group), "<line ");
  };
  EXPECT_EQ(lines_in("a"), 3u);
  EXPECT_EQ(lines_in("b"), 6u);
  // Series at the same x are drawn `dodge` apart, either side of it.
  const std::vector<double> a = circle_xs(svg, "a"), b = circle_xs(svg, "b");
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0] - a[0], 10, 0.11);
  EXPECT_NEAR(b[1] - a[1], 10, 0.11);
}

TEST(Charts, AGapBreaksTheLineWhenAsked) {
  LineChart chart;
  chart.series = {{"gappy", {}, {{1, 1}, {2, NAN}, {3, 2}, {4, 3}}, true, {}, 4, true}};
  const std::string svg = drawings(draw_line_chart(chart))[0];
  // The lone point before the gap is a marker only; the two after it a line.
  ASSERT_EQ(count_of(svg, "<polyline"), 1u);
  const size_t at = svg.find("<polyline points=\"");
  EXPECT_EQ(count_of(svg.substr(at, svg.find('"', at + 18) - at), ","), 2u);
  EXPECT_EQ(count_of(svg, "<circle"), 3u + 1u);  // and one in the legend
}

// The phone's drawing: 330 wide, every row and its target line still there,
// names cut shorter, and a row's note only where nothing is drawn (the
// legend says what a marker means).
TEST(Charts, EachChartHasADrawingForAPhone) {
  DotPlot plot;
  plot.categories = {"Kibera North with a long name", "Bus Park"};
  plot.series = {{"below", {}, {PointInterval{40, 30, 50}, std::nullopt}}};
  plot.row_notes = {"below target", "did not converge"};
  plot.references = {{70, "target 70%"}};
  plot.x_min = 0;
  plot.x_max = 100;
  LineChart line;
  line.series = {{"a", {}, {{1, 1}, {2, 2}}, true, {}, 4}};
  for (const std::string& both : {draw_dot_plot(plot), draw_line_chart(line)}) {
    const std::vector<std::string> d = drawings(both);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_NE(d[0].find(" wide\" viewBox=\"0 0 680.0 "), std::string::npos) << d[0].substr(0, 200);
    EXPECT_NE(d[1].find(" narrow\" viewBox=\"0 0 330.0 "), std::string::npos) << d[1].substr(0, 200);
  }
  const std::string narrow = drawings(draw_dot_plot(plot))[1];
  EXPECT_EQ(count_of(narrow, "<g class=\"row\">"), 2u);
  EXPECT_NE(narrow.find(">Kibera North wi\u2026<"), std::string::npos);
  EXPECT_EQ(narrow.find(">below target</text>"), std::string::npos);
  EXPECT_NE(narrow.find("class=\"row-note\">did not converge<"), std::string::npos);
  EXPECT_NE(narrow.find(">target 70%<"), std::string::npos);
}

TEST(Charts, AxesWithoutDataStillHaveRoundEnds) {
  // Nothing to draw but a fixed end: the axis spans a unit from it.
  DotPlot plot;
  plot.x_min = 0;
  plot.categories = {"nothing"};
  plot.series = {{"", {}, {std::nullopt}}};
  EXPECT_NE(draw_dot_plot(plot).find(">0.0<"), std::string::npos);
  LineChart chart;
  chart.y_max = 100;
  chart.series = {{"empty", {}, {{1, NAN}}, true, {}, 4, true}};
  const std::string svg = draw_line_chart(chart);
  EXPECT_NE(svg.find("text-anchor=\"end\" class=\"tick\">100.0<"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(Charts, SeriesStylesApartWithoutColour) {
  // Six series, each with its own colour and its own marker and fill, so
  // a grey-scale print or a colour-blind reader still tells them apart.
  for (size_t i = 0; i < 6; ++i) {
    for (size_t j = i + 1; j < 6; ++j) {
      const Style a = series_style(i), b = series_style(j);
      EXPECT_STRNE(a.colour, b.colour) << i << " " << j;
      EXPECT_TRUE(a.marker != b.marker || a.filled != b.filled) << i << " " << j;
    }
    EXPECT_NE(series_style(i).marker, Marker::kNone);
  }
  EXPECT_EQ(series_style(6).colour, series_style(0).colour);
}

}  // namespace
}  // namespace dogpop_cli::report
