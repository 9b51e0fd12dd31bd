/*
 * Builds one SVG drawing as a growing string: the constructor writes the opening tag, drawing
 * calls append elements, and finish closes what is still open. SVG paints in document order, so
 * later calls cover earlier ones. Labels, titles and text go through escape_html; colours and the
 * class given to text are written as they are, so they must already be valid attribute text.
 */
#include "analysis/reports/svg_writer.h"

#include <cmath>
#include <cstdio>

#include "analysis/reports/html_text.h"
#include "dogpop_text/number_text.h"

namespace dogpop_cli::report {
namespace {

// Coordinates to a tenth of a unit: finer than any screen or printer shows.
std::string n(double v) { return dogpop_text::fixed(v, 1); }

// The strings start with a space because they are appended straight after a closing quote. Solid
// adds no attribute, which leaves SVG's default unbroken stroke.
const char* dash_array(Dash d) {
  switch (d) {
    case Dash::kSolid: return "";
    case Dash::kDashed: return " stroke-dasharray=\"6 3\"";
    case Dash::kDotted: return " stroke-dasharray=\"1.5 2.5\"";
  }
  return "";
}

const char* anchor_name(Anchor a) {
  switch (a) {
    case Anchor::kStart: return "start";
    case Anchor::kMiddle: return "middle";
    case Anchor::kEnd: return "end";
  }
  return "start";
}

}  // namespace

SvgWriter::SvgWriter(double width, double height, std::string_view label,
                     std::string_view css_class) {
  // The viewBox and the size use the same numbers, so one user unit is one CSS pixel unless a
  // stylesheet resizes the drawing.
  out_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"" + escape_html(css_class) +
         "\" viewBox=\"0 0 " + n(width) + " " + n(height) + "\" width=\"" + n(width) +
         "\" height=\"" + n(height) + "\" role=\"img\" aria-label=\"" + escape_html(label) +
         "\">\n<title>" + escape_html(label) + "</title>\n";
}

void SvgWriter::line(double x1, double y1, double x2, double y2, const char* colour,
                     double width, Dash dash) {
  out_ += "<line x1=\"" + n(x1) + "\" y1=\"" + n(y1) + "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) +
          "\" stroke=\"" + colour + "\" stroke-width=\"" + n(width) + "\"" + dash_array(dash) +
          "/>\n";
}

void SvgWriter::polyline(const std::vector<std::pair<double, double>>& points, const Style& style,
                         double width) {
  std::string coords;
  // coords is empty only before the first point, so separators fall between pairs, as in "1.0,2.0
  // 3.0,4.0".
  for (const auto& [x, y] : points) coords += (coords.empty() ? "" : " ") + n(x) + "," + n(y);
  // Without fill none, SVG would fill the area enclosed by the line in black.
  out_ += "<polyline points=\"" + coords + "\" fill=\"none\" stroke=\"" + style.colour +
          "\" stroke-width=\"" + n(width) + "\" stroke-linejoin=\"round\"" +
          dash_array(style.dash) + "/>\n";
}

void SvgWriter::rect(double x, double y, double w, double h, const char* fill) {
  out_ += "<rect x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" + n(w) + "\" height=\"" + n(h) +
          "\" fill=\"" + fill + "\"/>\n";
}

// Shapes are centred on (x, y) and size acts as a radius: at 4.5 the circle is 9 wide, the square
// 8.1 and the diamond 11.7 tall.
void SvgWriter::marker(double x, double y, const Style& style, double size) {
  // paint also closes the element, so each shape below adds only its geometry. A hollow marker is
  // filled with white rather than left unfilled, which hides a line drawn earlier beneath it.
  const std::string paint = std::string(" fill=\"") + (style.filled ? style.colour : "#ffffff") +
                            "\" stroke=\"" + style.colour + "\" stroke-width=\"1.5\"/>\n";
  const double s = size;
  switch (style.marker) {
    case Marker::kNone: return;
    case Marker::kCircle:
      out_ += "<circle cx=\"" + n(x) + "\" cy=\"" + n(y) + "\" r=\"" + n(s) + "\"" + paint;
      return;
    case Marker::kSquare:
      out_ += "<rect x=\"" + n(x - s * 0.9) + "\" y=\"" + n(y - s * 0.9) + "\" width=\"" +
              n(s * 1.8) + "\" height=\"" + n(s * 1.8) + "\"" + paint;
      return;
    case Marker::kTriangleUp:
      // SVG's y grows downwards, so the upper tip is at y minus 1.2 s and the base at y plus 0.8
      // s.
      out_ += "<polygon points=\"" + n(x) + "," + n(y - s * 1.2) + " " + n(x - s * 1.1) + "," +
              n(y + s * 0.8) + " " + n(x + s * 1.1) + "," + n(y + s * 0.8) + "\"" + paint;
      return;
    case Marker::kTriangleDown:
      out_ += "<polygon points=\"" + n(x) + "," + n(y + s * 1.2) + " " + n(x - s * 1.1) + "," +
              n(y - s * 0.8) + " " + n(x + s * 1.1) + "," + n(y - s * 0.8) + "\"" + paint;
      return;
    case Marker::kDiamond:
      out_ += "<polygon points=\"" + n(x) + "," + n(y - s * 1.3) + " " + n(x + s * 1.1) + "," +
              n(y) + " " + n(x) + "," + n(y + s * 1.3) + " " + n(x - s * 1.1) + "," + n(y) + "\"" +
              paint;
      return;
  }
}

// y is the baseline of the text, not its top. A null css_class leaves the attribute out.
void SvgWriter::text(double x, double y, std::string_view text, Anchor anchor, double size,
                     bool bold, const char* css_class) {
  out_ += "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" font-size=\"" + n(size) +
          "\" text-anchor=\"" + anchor_name(anchor) + "\"" + (bold ? " font-weight=\"bold\"" : "") +
          (css_class ? std::string(" class=\"") + css_class + "\"" : std::string()) + ">" +
          escape_html(text) + "</text>\n";
}

void SvgWriter::vertical_text(double x, double y, std::string_view text, double size) {
  // SVG applies the list from right to left: the text turns about its own origin and is then moved
  // to (x, y). In the other order the position itself would be rotated.
  out_ += "<text transform=\"translate(" + n(x) + "," + n(y) + ") rotate(-90)\" font-size=\"" +
          n(size) + "\" text-anchor=\"middle\">" + escape_html(text) + "</text>\n";
}

void SvgWriter::begin_group(std::string_view css_class, std::string_view title) {
  out_ += "<g class=\"" + escape_html(css_class) + "\">";
  if (!title.empty()) out_ += "<title>" + escape_html(title) + "</title>";
  out_ += "\n";
  ++open_groups_;
}

void SvgWriter::end_group() {
  // An extra call writes nothing, so no unmatched closing tag gets into the output.
  if (open_groups_ == 0) return;
  out_ += "</g>\n";
  --open_groups_;
}

std::string SvgWriter::finish() {
  while (open_groups_ > 0) end_group();
  // The root's closing tag goes on a copy, so calling finish again returns the same text.
  return out_ + "</svg>\n";
}

}  // namespace dogpop_cli::report
