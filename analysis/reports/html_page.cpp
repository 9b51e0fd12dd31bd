/*
 * Builds the opening of an HTML page as one string: the head's meta tags, the escaped title, and a
 * single style element that holds the shared rules followed by the page's own. A caller puts
 * page_head first, appends its body markup and ends with kPageEnd, which closes the body and html
 * elements left open here. No state is kept, so equal arguments give equal text.
 */
#include "analysis/reports/html_page.h"

#include "analysis/reports/html_text.h"
#include "dogpop_reports/version.h"

namespace dogpop_cli::report {
namespace {

// Inline, so the page needs no other file. Print: A4.
constexpr const char* kCommonStyle = R"(
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; color: #111;
       max-width: 720px; margin: 0 auto; padding: 16px; line-height: 1.4; }
h1 { font-size: 1.5em; margin: 0 0 .2em; }
h2 { font-size: 1.2em; border-bottom: 1px solid #888; margin-top: 1.6em; }
h3 { font-size: 1em; margin-bottom: .3em; }
.meta { color: #333; font-size: .9em; margin-top: 0; }
table { border-collapse: collapse; width: 100%; font-size: .85em; margin: .5em 0 1em; }
/* A table wider than a phone's screen scrolls inside itself, not the page. */
.scroll { overflow-x: auto; max-width: 100%; }
.scroll > table { margin: 0; }
/* A name of any length wraps instead of widening the page. */
h1, h2, th[scope=row], .input, li { overflow-wrap: anywhere; }
th[scope=row] { min-width: 6em; }
caption { text-align: left; font-weight: bold; padding: 2px 0; }
th, td { border-bottom: 1px solid #ccc; padding: 3px 5px; text-align: left; vertical-align: top; }
thead th { border-bottom: 2px solid #666; }
td.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.iv { display: block; color: #444; font-size: .9em; }
.meaning { display: block; font-weight: normal; color: #555; font-size: .85em; }
.notice { border-left: 4px solid #D55E00; background: #fff3ea; padding: 6px 10px; }
/* Charts keep their drawn size, so no text in them is under 11 px: on a
   screen narrower than even the phone's drawing, a chart scrolls inside its figure. */
figure { margin: 1em 0; break-inside: avoid; overflow-x: auto; }
figcaption { font-size: .85em; color: #333; }
svg { display: block; width: 680px; max-width: none; height: auto; font-family: inherit; }
/* Each chart is drawn twice, as wide as A4's print and as narrow as a
   phone's box: a screen shows the one that fits it, paper the wide one. */
svg.narrow { display: none; width: 330px; }
@media screen and (max-width: 711px) {
  svg.wide { display: none; }
  svg.narrow { display: block; }
}
@page { size: A4; margin: 14mm; }
@media print {
  body { max-width: none; padding: 0; }
  /* A heading stays on the page of what follows it; a chart is never split. */
  h1, h2, h3, caption { break-after: avoid; page-break-after: avoid; }
  figure, svg, tr { break-inside: avoid; page-break-inside: avoid; }
  .keep { break-inside: avoid; page-break-inside: avoid; }
  figure, .scroll { overflow: visible; }
  a { color: inherit; text-decoration: none; }
  .notice { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
}
)";

}  // namespace

// The two arguments are treated differently. The title is escaped here, so callers pass it raw;
// text escaped beforehand would show its character references. page_css goes in as it stands, so
// it must be the program's own style rules and never text from a file or a user.
std::string page_head(std::string_view title, std::string_view page_css) {
  // The policy blocks every kind of load by default and then allows inline styles, without which
  // the style element below would be ignored. page_css comes after kCommonStyle because, between
  // rules of equal specificity, the later one wins: that is how a page overrides a shared rule.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         // Nothing may be fetched: the page must read the same offline.
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src 'unsafe-inline'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"dogpop " + std::string(kDogpopVersion) + "\">\n"
         "<title>" + escape_html(title) + "</title>\n<style>" + kCommonStyle +
         std::string(page_css) + "</style>\n</head>\n<body>\n";
}

}  // namespace dogpop_cli::report
