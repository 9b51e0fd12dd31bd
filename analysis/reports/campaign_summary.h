// What a campaign needs, said before its zones in every report form: the
// zones below the coverage target and the dogs still to vaccinate in them,
// the zones where more surveys would decide the verdict, and the zones'
// warnings grouped, each warning said once with every zone it concerns.
// Built zone by zone, so a report written as the zones come holds only
// what these need.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli::report {

// A zone's warnings that the same other zones share, said once under them.
struct WarningGroup {
  std::vector<size_t> zones;          // in file order
  std::vector<std::string> warnings;  // in plain words
};

class CampaignTally {
 public:
  explicit CampaignTally(double coverage_target) : target_(coverage_target) {}
  void add(const ZoneResult& zone, size_t index);

  size_t zones() const { return names_.size(); }
  size_t converged() const { return converged_; }
  size_t below() const { return below_; }
  size_t above() const { return above_; }
  const std::vector<size_t>& undecided() const { return undecided_; }  // cannot tell
  double to_vaccinate_below() const { return to_vaccinate_below_; }
  const std::string& name(size_t index) const { return names_[index]; }
  // Groups by the first zone each names, then as the warnings came.
  std::vector<WarningGroup> warning_groups() const;

  // The one line of what the campaign needs. `zone` writes a zone's name
  // (a link, on a page), `strong` what must stand out, `text` plain words
  // (escaped, on a page).
  struct Markup {
    std::function<std::string(size_t)> zone;
    std::function<std::string(const std::string&)> strong, text;
  };
  std::string needs_line(const Markup& m) const;
  // Zones named one by one up to a few; the rest counted.
  std::string zone_list(const std::vector<size_t>& zones, const Markup& m) const;

 private:
  double target_;
  std::vector<std::string> names_;
  size_t converged_ = 0, below_ = 0, above_ = 0;
  std::vector<size_t> undecided_;
  double to_vaccinate_below_ = 0;
  std::vector<std::string> texts_;                    // each warning once, as first met
  std::map<std::string, std::vector<size_t>> where_;  // the zones of each
};

// The same, in plain text for the table and the CSV's notes.
CampaignTally::Markup plain_markup(const CampaignTally& tally);

}  // namespace dogpop_cli::report
