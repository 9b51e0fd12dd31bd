// The report as one self-contained HTML page: an overview of every zone,
// coverage against the campaign's target, dogs per zone, and a section per
// zone with its estimates, profile curves and street surveys. Charts are
// inline SVG; the page fetches nothing and needs no script to be read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli {

struct HtmlReportInfo {
  std::string input_name;  // the survey file, as the user named it
  std::string date;        // when the fits ran, as it should be shown
  double coverage_target = kDefaultCoverageTarget;
};

std::string format_html(const std::vector<ZoneResult>& zones, const HtmlReportInfo& info);

namespace report {
class CampaignTally;
}

// The same page built as the zones come, in file order. A light page (one
// of thousands of zones) keeps what it shows of each, its table row and its
// section, never its result; a page that draws every zone keeps the zones
// its charts need, a few hundred at most.
class FitPage {
 public:
  FitPage(size_t zone_count, HtmlReportInfo info);
  ~FitPage();
  void add(ZoneResult zone);
  // The page, once every zone is in, in pieces: false when `put` was.
  bool write(const std::function<bool(const std::string&)>& put) const;

 private:
  bool light_;
  HtmlReportInfo info_;
  std::unique_ptr<report::CampaignTally> tally_;
  // The overview's rows, and a light page's sections, in pieces of a MiB.
  std::vector<std::string> rows_, sections_;
  std::vector<ZoneResult> zones_;  // a drawn page's; a light one's that say its intervals
};

// Whether a page of this many zones draws their profile curves (a page of
// thousands is kept light, without them).
bool page_draws_curves(size_t zone_count);

}  // namespace dogpop_cli
