/*
 * Turns fitted zones into the text of one JSON document, in pieces that fit together only in
 * order: json_head with the run's figures and the opening of the zones array, json_zone once per
 * zone, and json_tail to close what the head left open. format_json joins them for a caller that
 * holds the zones; one that writes as it goes must follow the same order. The helpers build json
 * values and share no state, and most write null for a figure that does not exist, so its key
 * stays in place.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "dogpop_reports/fit_reports.h"
#include "analysis/reports/interval_ends.h"
#include "analysis/reports/interval_level.h"
#include "dogpop_reports/version.h"

namespace dogpop_cli {
namespace {

using nlohmann::json;

// A Monte Carlo error, null where an end has none (profile ends).
json mc_error(double se) { return std::isfinite(se) ? json(se) : json(nullptr); }

// A missing interval gives null. The state of each end goes out twice, as a flag for the bound
// case and by name for whichever state it is in.
json interval_json(const std::optional<Interval>& in, const std::string& kind) {
  if (!in) return nullptr;
  return {{"kind", kind},
          {"lower", in->lower},
          {"upper", in->upper},
          {"lower_at_bound", in->lower_end == EndState::kAtBound},
          {"upper_at_bound", in->upper_end == EndState::kAtBound},
          {"lower_end", end_state_name(in->lower_end)},
          {"upper_end", end_state_name(in->upper_end)},
          {"lower_mc_se", mc_error(in->lower_mc_se)},
          {"upper_mc_se", mc_error(in->upper_mc_se)}};
}

// What each warning is about, as data, beside its words.
json warning_details(const std::vector<Warning>& warnings) {
  // Made an array before the loop: a default json is null, so a zone without warnings would
  // otherwise give null instead of [].
  json out = json::array();
  for (const Warning& w : warnings) {
    json j;
    const char* kind = dogpop_warning_kind_name(static_cast<int>(w.kind));
    j["kind"] = kind ? json(kind) : json(nullptr);
    j["parameter"] = w.parameter == kNoQuantity ? json(nullptr) : json(parameter_name(w.parameter));
    j["derived"] = w.derived == kNoQuantity ? json(nullptr) : json(derived_name(w.derived));
    j["end"] = w.end == Side::kLower ? json("lower") : w.end == Side::kUpper ? json("upper") : json(nullptr);
    j["value"] = w.value;
    out.push_back(j);
  }
  return out;
}

// A value outside the four cases reaches the empty string at the end, so a new role needs its own
// case to be named in the report.
const char* role_name(Role r) {
  switch (r) {
    case Role::kEstimated: return "estimated";
    case Role::kFixed: return "fixed";
    case Role::kNotIdentified: return "not identified";
    case Role::kPerSurvey: return "per survey";
  }
  return "";
}

// Each street survey's own chance of seeing a dog, where the zone was fitted
// with them; null otherwise.
json survey_pseen_json(const ZoneResult& r) {
  // The fitted model decides, not the list of surveys: under the survey model an empty list gives
  // [], under another model the result is null.
  if (r.model != FittedModel::kSurveyDetection) return nullptr;
  json out = json::array();
  for (const StreetSurveyFit& s : r.street) {
    out.push_back({{"estimate", s.pseen},
                   {"on_bound", s.pseen_bound == Bound::kLower   ? json("lower")
                                : s.pseen_bound == Bound::kUpper ? json("upper")
                                                                 : json(nullptr)}});
  }
  return out;
}

json goodness_of_fit_json(const std::optional<GoodnessOfFit>& g) {
  if (!g) return nullptr;
  return {{"statistic", g->statistic}, {"df", g->df}, {"p_value", g->p_value}, {"method", g->method}};
}

// The caller names the kind of interval: the sensitivity rows pass "profile" whatever kind the
// zone's own intervals are.
json derived_json(const DerivedResult& d, const std::string& kind) {
  return {{"estimate", d.value ? json(*d.value) : json(nullptr)}, {"interval", interval_json(d.interval, kind)}};
}

// The zone again at each pair of known corrections; null unless asked for.
json sensitivity_json(const ZoneResult& r) {
  if (r.sensitivity.empty()) return nullptr;
  json rows = json::array();
  for (const SensitivityRow& s : r.sensitivity) {
    rows.push_back({{"mark_retention_percent", s.mark_retention},
                    {"marked_sighting_ratio", s.marked_sighting_ratio},
                    {"converged", s.converged},
                    {"total_dogs", derived_json(s.total_dogs, "profile")},
                    {"coverage_all_dogs", derived_json(s.coverage, "profile")},
                    {"coverage_against_target", verdict_words(s.verdict)}});
  }
  return rows;
}

json zone_json(const ZoneResult& r) {
  json params = json::object();
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterResult& pr = r.parameter[p];
    json j;
    j["unit"] = parameter_quantity(p).unit;
    j["role"] = role_name(pr.role);
    // The value is a plain number even for a parameter that is not identified, so the role decides
    // here; the error and the interval are optional and decide for themselves.
    j["estimate"] = pr.role == Role::kNotIdentified ? json(nullptr) : json(pr.value);
    j["se"] = pr.se ? json(*pr.se) : json(nullptr);
    j["interval"] = interval_json(pr.interval, interval_kind_name(r.interval_kind));
    j["on_bound"] = pr.bound == Bound::kLower   ? json("lower")
                    : pr.bound == Bound::kUpper ? json("upper")
                                                : json(nullptr);
    // Two numbers in braces make an array, [lower, upper], not an object.
    j["bounds"] = {pr.lower_bound, pr.upper_bound};
    j["note"] = pr.note;
    params[parameter_name(p)] = j;
  }
  json derived = json::object();
  for (int d = 0; d < kDerivedCount; ++d) {
    const DerivedResult& dr = r.derived[d];
    derived[derived_name(d)] = {{"estimate", dr.value ? json(*dr.value) : json(nullptr)},
                                {"interval", interval_json(dr.interval, interval_kind_name(r.interval_kind))},
                                {"note", dr.note}};
  }
  // The log-likelihood is also given for a zone with nothing to estimate; it is null just for one
  // that had parameters to estimate and was not fitted. Numbers passed as they are, such as the
  // AIC, come out as null when not finite, since JSON cannot write NaN or infinity.
  return {{"zone", r.zone},
          {"line", r.line},
          {"converged", r.converged},
          {"status", r.status},
          {"ifail", r.ifail},
          {"log_likelihood", r.fitted || r.estimated == 0 ? json(r.loglik) : json(nullptr)},
          {"aic", r.aic},
          {"model", fitted_model_name(r.model)},
          {"aic_base", r.aic_base ? json(*r.aic_base) : json(nullptr)},
          {"aic_survey_detection", r.aic_survey_detection ? json(*r.aic_survey_detection) : json(nullptr)},
          {"survey_pseen_percent", survey_pseen_json(r)},
          {"estimated_parameters", r.estimated},
          {"evaluations",
           {{"fit", r.evaluations}, {"intervals", r.interval_evaluations}, {"curves", r.curve_evaluations}}},
          {"parameters", params},
          {"derived", derived},
          {"coverage_against_target", verdict_words(r.verdict)},
          {"goodness_of_fit", goodness_of_fit_json(r.goodness_of_fit)},
          {"mark_retention_percent", r.mark_retention},
          {"marked_sighting_ratio", r.marked_sighting_ratio},
          {"own_settings", r.own_settings.empty() ? json(nullptr) : json(r.own_settings)},
          {"sensitivity", sensitivity_json(r)},
          {"total_dogs_at_least", r.street_bound ? json(r.street_bound->total_dogs_at_least) : json(nullptr)},
          {"coverage_all_dogs_at_most", r.street_bound ? json(r.street_bound->coverage_at_most) : json(nullptr)},
          {"warnings", r.warning_texts},
          {"warning_details", warning_details(r.warnings)},
          {"plain_warnings", r.plain_warnings}};
}

}  // namespace

namespace {

// The document without its zones: what the run says of all of them.
json run_json(const std::vector<ZoneResult>& zones, double coverage_target) {
  json doc;
  doc["format"] = "dogpop fit";
  doc["version"] = kJsonFormatVersion;
  doc["dogpop_version"] = kDogpopVersion;
  const std::string kind = run_interval_kind(zones);
  doc["intervals"] = kind.empty() ? json(nullptr) : json(kind);
  // What reruns the calibrated intervals' draws: null for other kinds.
  const bool calibrated = run_kind(zones) == IntervalKind::kCalibrated;
  doc["seed"] = calibrated ? json(run_seed(zones)) : json(nullptr);
  doc["replicates"] = calibrated ? json(run_replicates(zones)) : json(nullptr);
  doc["confidence_level"] = run_level(zones);
  doc["profile_drop"] = run_profile_drop(zones);
  doc["coverage_target_percent"] = coverage_target;
  return doc;
}

// As the whole document dumps: two spaces a level, invalid UTF-8 shown as
// U+FFFD (names are UTF-8 once read; should a byte that is not reach here,
// it is not the end of the program).
std::string dumped(const json& j) { return j.dump(2, ' ', false, json::error_handler_t::replace); }

}  // namespace

// The run's figures come from the zones passed here and cannot change later, so a caller that
// streams has to pass zones that already show the run's kind of intervals.
std::string json_head(const std::vector<ZoneResult>& first, double coverage_target) {
  // "zones" sorts after every other key: the document's last member.
  std::string head = dumped(run_json(first, coverage_target));
  // Cutting the final line break and brace leaves the object open, so the comma and the "zones"
  // member can follow its last line, the one with "version".
  head.resize(head.size() - 2);  // "\n}"
  return head + ",\n  \"zones\": [";
}

std::string json_zone(const ZoneResult& r, bool first) {
  // A zone inside the array sits two levels in.
  std::string out = first ? "\n    " : ",\n    ";
  // Line breaks inside a string are dumped as a backslash and an n, so the real ones found here
  // are layout alone, and indenting after them leaves the zone's texts as they are.
  for (char c : dumped(zone_json(r))) {
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

// Without a zone the bracket closes where it opened, giving "zones": []; otherwise it goes on a
// line of its own.
std::string json_tail(bool any_zone) { return any_zone ? "\n  ]\n}\n" : "]\n}\n"; }

std::string format_json(const std::vector<ZoneResult>& zones, double coverage_target) {
  std::string out = json_head(zones, coverage_target);
  for (size_t i = 0; i < zones.size(); ++i) out += json_zone(zones[i], i == 0);
  return out + json_tail(!zones.empty());
}

}  // namespace dogpop_cli
