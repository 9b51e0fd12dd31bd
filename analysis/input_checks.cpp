#include "analysis/input_checks.h"

#include "analysis/coverage_target.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "analysis/c_text.h"
#include "dogpop_text/number_text.h"

namespace dogpop_analysis {
namespace {

std::string number(double v) { return dogpop_text::significant(v); }

Problem zone_problem(std::string field, std::string message, int survey = 0) {
  Problem p;
  p.field = std::move(field);
  p.message = std::move(message);
  p.survey = survey;
  return p;
}

}  // namespace

std::string number_text(double v) { return number(v); }

Problem settings_problem(int parameter, const std::string& what, std::string message) {
  Problem p;
  p.subject = DOGPOP_SUBJECT_SETTINGS;
  p.parameter = parameter;
  p.field = std::string(parameter_name(parameter)) + " " + what;
  p.message = std::move(message);
  return p;
}

std::vector<Problem> check_zone(const dogpop_zone& z) {
  std::vector<Problem> out;
  const std::pair<const char*, int> counts[] = {
      {"marked_confined", z.marked_confined}, {"marked_unconfined", z.marked_unconfined},
      {"smc", z.smc},   {"smucv", z.smucv}, {"smucuv", z.smucuv},
      {"sumc", z.sumc}, {"sumucv", z.sumucv}, {"sumucuv", z.sumucuv}};
  for (const auto& [name, v] : counts) {
    if (v < 0) out.push_back(zone_problem(name, std::string(name) + " is negative (" + std::to_string(v) + ")"));
  }
  if (z.surveys < 0 || z.surveys > DOGPOP_MAX_SURVEYS) {
    out.push_back(zone_problem("surveys", "surveys is " + std::to_string(z.surveys) +
                                              ": a zone has 0 to 5 street surveys"));
    return out;
  }
  for (int s = 1; s <= z.surveys; ++s) {
    for (const auto& [letter, v] : {std::make_pair('k', z.k[s - 1]), std::make_pair('m', z.m[s - 1])}) {
      const std::string name = letter + std::to_string(s);
      if (v < 0) out.push_back(zone_problem(name, name + " is negative (" + std::to_string(v) + ")", s));
    }
  }
  if (!out.empty()) return out;

  const long long marked = static_cast<long long>(z.marked_confined) + z.marked_unconfined;
  const long long seen_marked = static_cast<long long>(z.smc) + z.smucv + z.smucuv;
  const long long seen_total = seen_marked + z.sumc + z.sumucv + z.sumucuv;
  if (marked > INT_MAX) {
    out.push_back(zone_problem("marked_confined", "marked_confined + marked_unconfined is " +
                                                      std::to_string(marked) +
                                                      ", too large for a count (at most 2147483647)"));
    return out;
  }
  if (seen_total > INT_MAX) {
    out.push_back(zone_problem("smc", "the compound survey counts add up to " +
                                          std::to_string(seen_total) +
                                          ", too large for a count (at most 2147483647)"));
    return out;
  }
  if (seen_marked > marked) {
    out.push_back(zone_problem("smc", "the compound survey found " + std::to_string(seen_marked) +
                                          " marked dogs (smc + smucv + smucuv) but only " +
                                          std::to_string(marked) +
                                          " dogs are marked (marked_confined + marked_unconfined)"));
  }
  // Only marked unconfined dogs go out: with none of them, every street
  // count of marked dogs must be 0 (and the zone is fitted from the rest).
  for (int s = 1; s <= z.surveys; ++s) {
    if (z.m[s - 1] > z.marked_unconfined) {
      const std::string name = "m" + std::to_string(s);
      out.push_back(zone_problem(name,
                                 name + " = " + std::to_string(z.m[s - 1]) +
                                     " marked dogs counted on the street but only " +
                                     std::to_string(z.marked_unconfined) +
                                     " marked dogs are unconfined (marked_unconfined)",
                                 s));
    }
  }
  return out;
}

std::vector<Problem> check_settings(const FitSettings& settings) {
  std::vector<Problem> out;
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterSetting& s = settings.parameter[p];
    const std::string name = parameter_name(p);
    const std::pair<const char*, const std::optional<double>*> values[] = {
        {"fixed", &s.fixed}, {"start", &s.start}, {"lower", &s.lower}, {"upper", &s.upper}};
    bool sound = true;
    for (const auto& [what, v] : values) {
      if (!*v) continue;
      if (!std::isfinite(**v)) {
        out.push_back(settings_problem(p, what, name + " " + what + " value " + number(**v) +
                                                    " is not a finite number"));
        sound = false;
      } else if (!in_meaningful_range(p, **v) && !(std::string(what) == "lower" && **v == 0.0)) {
        out.push_back(settings_problem(p, what, name + " " + what + " value " + number(**v) +
                                                    " is outside the meaningful range (" +
                                                    meaningful_range_text(p) + ")"));
        sound = false;
      }
    }
    // A scale far from 1 / value leaves the minimiser without usable steps;
    // one that is not a normal positive number leaves it nothing at all.
    if (s.scale && !(std::isnormal(*s.scale) && *s.scale > 0)) {
      out.push_back(settings_problem(p, "scale", name + " scale " + number(*s.scale) +
                                                     " is not a normal positive number"));
      sound = false;
    }
    if (!sound) continue;
    if (s.lower && s.upper && !(*s.lower < *s.upper)) {
      out.push_back(settings_problem(p, "lower", name + ": lower bound " + number(*s.lower) +
                                                     " is not below upper bound " + number(*s.upper)));
      continue;
    }
    for (const auto& [what, v] : {values[0], values[1]}) {
      if (!*v) continue;
      if ((s.lower && **v < *s.lower) || (s.upper && **v > *s.upper)) {
        out.push_back(settings_problem(p, what, name + " " + what + " value " + number(**v) +
                                                    " is outside its bounds"));
      }
    }
  }
  if (!(settings.level >= DOGPOP_MIN_LEVEL && settings.level <= DOGPOP_MAX_LEVEL)) {
    Problem p;
    p.subject = DOGPOP_SUBJECT_SETTINGS;
    p.field = "level";
    p.message = "level " + number(settings.level) + " is outside " + number(DOGPOP_MIN_LEVEL) +
                " to " + number(DOGPOP_MAX_LEVEL) + " (0.95 gives 95% intervals)";
    out.push_back(p);
  }
  if (!(settings.mark_retention >= DOGPOP_MIN_MARK_RETENTION && settings.mark_retention <= 100)) {
    Problem p;
    p.subject = DOGPOP_SUBJECT_SETTINGS;
    p.field = "mark retention";
    p.message = "mark retention " + number(settings.mark_retention) + " is outside " +
                number(DOGPOP_MIN_MARK_RETENTION) + " to 100 percent of marks still recognised";
    out.push_back(p);
  }
  if (!(settings.marked_sighting_ratio >= DOGPOP_MIN_SIGHTING_RATIO &&
        settings.marked_sighting_ratio <= DOGPOP_MAX_SIGHTING_RATIO)) {
    Problem p;
    p.subject = DOGPOP_SUBJECT_SETTINGS;
    p.field = "marked sighting ratio";
    p.message = "the marked sighting ratio " + number(settings.marked_sighting_ratio) + " is outside " +
                number(DOGPOP_MIN_SIGHTING_RATIO) + " to " + number(DOGPOP_MAX_SIGHTING_RATIO);
    out.push_back(p);
  }
  if (settings.model < DOGPOP_MODEL_BASE || settings.model > DOGPOP_MODEL_AUTO) {
    Problem p;
    p.subject = DOGPOP_SUBJECT_SETTINGS;
    p.field = "model";
    p.message = "model must be 0 (base), 1 (survey detection) or 2 (auto), not " +
                number(settings.model);
    out.push_back(p);
  }
  if (!sound_coverage_target(settings.coverage_target)) {
    Problem p;
    p.subject = DOGPOP_SUBJECT_SETTINGS;
    p.field = "coverage target";
    p.message = "the coverage target " + number(settings.coverage_target) +
                " is not a share of all dogs (0 to 100 percent)";
    out.push_back(p);
  }
  return out;
}

int report_problems(const std::vector<Problem>& problems, dogpop_problems* out) {
  if (out) {
    std::memset(out, 0, sizeof *out);
    out->count = static_cast<int>(problems.size());
    for (size_t i = 0; i < problems.size() && i < DOGPOP_MAX_PROBLEMS; ++i) {
      dogpop_problem& p = out->problem[i];
      p.subject = problems[i].subject;
      p.parameter = problems[i].parameter;
      p.survey = problems[i].survey;
      copy_text(problems[i].field, p.field);
      copy_text(problems[i].message, p.message);
    }
  }
  return static_cast<int>(problems.size());
}

}  // namespace dogpop_analysis
