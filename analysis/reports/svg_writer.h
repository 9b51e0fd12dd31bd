// The SVG elements the charts are built from. Every mark carries its colour
// and also a shape or a dash pattern, so series stay apart in grey-scale
// print and for readers who do not tell the colours apart.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dogpop_cli::report {

// The Okabe-Ito palette, chosen to stay distinct under the common forms of
// colour blindness.
namespace colour {
constexpr const char* kBlack = "#000000";
constexpr const char* kOrange = "#E69F00";
constexpr const char* kSkyBlue = "#56B4E9";
constexpr const char* kBluishGreen = "#009E73";
constexpr const char* kBlue = "#0072B2";
constexpr const char* kVermillion = "#D55E00";
constexpr const char* kReddishPurple = "#CC79A7";
constexpr const char* kGrey = "#777777";  // axes and grid, not a series
}  // namespace colour

enum class Marker { kNone, kCircle, kSquare, kTriangleUp, kTriangleDown, kDiamond };
enum class Dash { kSolid, kDashed, kDotted };

struct Style {
  const char* colour = colour::kBlack;
  Marker marker = Marker::kCircle;
  Dash dash = Dash::kSolid;
  bool filled = true;  // a hollow marker has a white inside
};

enum class Anchor { kStart, kMiddle, kEnd };

// Collects the elements of one <svg> drawing of the given size in user units.
class SvgWriter {
 public:
  SvgWriter(double width, double height, std::string_view label, std::string_view css_class);

  void line(double x1, double y1, double x2, double y2, const char* colour, double width,
            Dash dash = Dash::kSolid);
  void polyline(const std::vector<std::pair<double, double>>& points, const Style& style,
                double width);
  void rect(double x, double y, double w, double h, const char* fill);
  void marker(double x, double y, const Style& style, double size = 4.5);
  void text(double x, double y, std::string_view text, Anchor anchor = Anchor::kStart,
            double size = 12, bool bold = false, const char* css_class = nullptr);
  // Text turned a quarter left, for a vertical axis's label.
  void vertical_text(double x, double y, std::string_view text, double size = 12);
  // A tooltip for the element group opened by begin_group.
  void begin_group(std::string_view css_class, std::string_view title = {});
  void end_group();

  std::string finish();

 private:
  std::string out_;
  int open_groups_ = 0;
};

}  // namespace dogpop_cli::report
