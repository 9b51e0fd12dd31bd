#include "analysis/reports/campaign_summary.h"

#include <algorithm>

#include "analysis/reports/html_text.h"
#include "dogpop_reports/printable_text.h"

namespace dogpop_cli::report {
namespace {

// Past this many, a list of zones names the first ones and counts the rest:
// a warning of 150 zones stays a line or two on a phone.
constexpr size_t kZonesNamed = 6;

std::string zones_word(size_t n) { return std::to_string(n) + (n == 1 ? " zone" : " zones"); }

}  // namespace

void CampaignTally::add(const ZoneResult& z, size_t index) {
  if (names_.size() <= index) names_.resize(index + 1);
  names_[index] = z.zone;
  converged_ += z.converged;
  switch (z.verdict) {
    case TargetVerdict::kBelow:
      ++below_;
      to_vaccinate_below_ += z.derived[kDogsToVaccinate].value.value_or(0);
      break;
    case TargetVerdict::kAbove: ++above_; break;
    case TargetVerdict::kCannotTell: undecided_.push_back(index); break;
  }
  auto note = [&](const std::string& text) {
    std::vector<size_t>& zones = where_[text];
    if (zones.empty()) texts_.push_back(text);
    if (zones.empty() || zones.back() != index) zones.push_back(index);
  };
  if (!z.converged) note(z.status);
  for (const std::string& w : z.plain_warnings) note(w);
}

std::vector<WarningGroup> CampaignTally::warning_groups() const {
  std::vector<WarningGroup> groups;
  std::map<std::vector<size_t>, size_t> group_of;
  for (const std::string& text : texts_) {
    const std::vector<size_t>& zones = where_.at(text);
    auto [at, added] = group_of.emplace(zones, groups.size());
    if (added) groups.push_back({zones, {}});
    groups[at->second].warnings.push_back(text);
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const WarningGroup& a, const WarningGroup& b) { return a.zones[0] < b.zones[0]; });
  return groups;
}

std::string CampaignTally::zone_list(const std::vector<size_t>& zones, const Markup& m) const {
  std::string out;
  const size_t named = std::min(zones.size(), kZonesNamed);
  for (size_t i = 0; i < named; ++i) {
    out += (i == 0 ? "" : i + 1 == zones.size() ? " and " : ", ") + m.zone(zones[i]);
  }
  if (named < zones.size()) out += m.text(" and " + std::to_string(zones.size() - named) + " more");
  return out;
}

std::string CampaignTally::needs_line(const Markup& m) const {
  const std::string target = fixed_text(target_, 0) + "%";
  std::string out = m.text(zones_word(zones()) + " against the " + target + " target: ");
  if (below_ == 0) {
    out += m.text("none below it");
  } else {
    out += m.strong(std::to_string(below_) + " below it") + m.text(", with ") +
           m.strong("about " + fixed_text(to_vaccinate_below_, 0) + " more dogs to vaccinate") +
           m.text(below_ == 1 ? " in it" : " in them");
  }
  out += m.text("; ");
  if (undecided_.empty()) {
    out += m.text("none where more surveys would decide the verdict");
  } else {
    out += m.strong(std::to_string(undecided_.size()) + " where more surveys would decide the verdict") +
           m.text(" (") + zone_list(undecided_, m) + m.text(")");
  }
  out += m.text("; " + std::to_string(above_) + " above it.");
  if (converged_ < zones()) out += m.text(" " + zones_word(zones() - converged_) + " did not converge.");
  return out;
}

CampaignTally::Markup plain_markup(const CampaignTally& tally) {
  auto same = [](const std::string& s) { return s; };
  // A name with a line break or an escape sequence must not forge a line.
  return {[&tally](size_t i) { return "\"" + escape_control_characters(tally.name(i)) + "\""; }, same, same};
}

}  // namespace dogpop_cli::report
