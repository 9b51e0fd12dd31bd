/*
 * Renders a planning report as plain text for reading, as JSON, or as CSV, returning each as one
 * string and leaving the report unchanged. The text form puts the header and the answer first,
 * then a table for total dogs, one for each other quantity, any warnings and a legend. A figure
 * that a design did not give shows as "-" in the text, null in the JSON and an empty cell in the
 * CSV. The recommended, settled and closest designs are held as indices into r.designs, so that
 * vector must keep the order it had when they were chosen.
 */
#include "dogpop_reports/plan_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/zone_result_from_c.h"
#include "dogpop_reports/printable_text.h"
#include "dogpop_text/number_text.h"
#include "dogpop_text/text_table.h"

namespace dogpop_cli {
namespace {

using nlohmann::json;

using dogpop_text::significant;
using dogpop_text::text_table;
using dogpop_text::TextColumn;

// A design's figure to `decimals` digits, "-" where the design gave none.
std::string shown(const std::optional<double>& v, int decimals) {
  return v ? dogpop_text::fixed(*v, decimals) : "-";
}
std::string signed_shown(const std::optional<double>& v, int decimals) {
  return v ? dogpop_text::signed_fixed(*v, decimals) : "-";
}

// Whole numbers as integers (20, not 20.0), anything else as it is.
json number_json(double v) {
  // The bound keeps the cast inside long long and below 2^53, where a double holds every whole
  // number exactly. Infinity equals its own floor but fails the bound, and NaN fails the first
  // test, so both stay doubles. 20.0 gives 20, while 12.5 and 1e15 are passed on as doubles.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return json(static_cast<long long>(v));
  return json(v);
}

// Unlike number_json, this keeps whole values as floating point, so 20.0 is written as 20.0. The
// null lets a key stay in the document when its value is missing.
json optional_json(const std::optional<double>& v) { return v ? json(*v) : json(nullptr); }

// Counts of dogs are printed without decimals and the vaccination coverage with two.
bool is_count(int q) { return q != kPlanCoverageAll; }

std::string quantity_label(int q) {
  // Indexed directly by the quantity, so the order must follow the kPlan constants, and a new
  // quantity needs its label here.
  static const char* const labels[] = {"TDOG (compound dogs)", "SDOG (street dogs)", "total dogs",
                                       "vaccination coverage of all dogs (%)"};
  return labels[q];
}

// The leading space is part of the result, so callers can append it straight to a number and get
// nothing extra when there is no currency. Control characters are escaped for the text report
// alone; the JSON and CSV take the currency as given and apply their own quoting.
std::string currency_of(const PlanDesign& p) {
  return p.costs && !p.costs->currency.empty() ? " " + escape_control_characters(p.costs->currency)
                                               : "";
}

std::string cost_text(const PlanDesign& p, const std::optional<double>& cost) {
  return cost ? significant(*cost) + currency_of(p) : "-";
}

// Testing the coverage stands for both figures: the standard error must be set whenever the
// coverage is. 94.5 and 0.7 give "94.5 +- 0.7".
std::string holding_text(const QuantitySummary& s) {
  if (!s.coverage_percent) return "-";
  return shown(*s.coverage_percent, 1) + " +- " + shown(*s.coverage_se_percent, 1);
}

// The low end vouches for the high end in the same way, so the two must be set together. 18.2 and
// 21.6 give "18.2-21.6".
std::string range_text(const QuantitySummary& s) {
  if (!s.median_width_low_percent) return "-";
  return shown(*s.median_width_low_percent, 1) + "-" + shown(*s.median_width_high_percent, 1);
}

// Borderline is independent of the verdict, so "no, borderline" is as possible as "yes,
// borderline".
std::string verdict_text(const DesignSummary& d) {
  return std::string(d.meets_target ? "yes" : "no") + (d.borderline ? ", borderline" : "");
}

// "2 street surveys, compound survey of 10% (about 20 compounds to visit)"
std::string design_words(const DesignSummary& d) {
  std::string out = design_label(d);
  if (d.compounds_to_visit) out += " (" + compounds_to_visit_words(*d.compounds_to_visit) + ")";
  return out;
}

// Ends with a single newline; format_plan_table adds the second one that leaves a blank line
// before the answer.
std::string header(const PlanReport& r) {
  const PlanDesign& p = r.plan;
  const dogpop_population& t = p.population;
  std::string out = "Plan: " + std::to_string(r.designs.size()) + " designs x " +
                    std::to_string(p.replicates) + " replicates (seed " +
                    std::to_string(p.seed) + "); " + roaming_words(p.roaming) + "\n";
  out += "Population: TDOG " + std::to_string(t.tdog) + ", SDOG " + std::to_string(t.sdog) +
         " (total " + shown(r.truth[kPlanTotalDogs], 0) + "), " +
         std::to_string(dogpop_marked_dogs(&t)) + " marked (" +
         significant(t.marked_percent) + "% of compound dogs), CUM " + significant(t.cum) + "%, CM " +
         significant(t.cm) + "%, UOV " + significant(t.uov) + "%, PSEEN " + significant(t.pseen) + "%";
  // Said only where the design asks for them, so a plan of the base
  // model's assumptions reads as it always has.
  if (t.pseen_spread > 0) out += " (each street survey's PSEEN up to " + significant(t.pseen_spread) + "% off it)";
  if (p.dogs_per_compound) out += ", " + significant(*p.dogs_per_compound) + " dogs per compound";
  const IntervalKind kind = plan_interval_kind(r.plan);
  out += "\nIntervals: " + interval_heading(kind) + "s, as `dogpop fit --intervals " +
         interval_kind_name(kind);
  // The default model is left out of the quoted command. This has to come before the closing
  // backquote added next, or the option would fall outside the command.
  if (p.model != DOGPOP_DEFAULT_MODEL) out += std::string(" --model ") + dogpop_model_name(p.model);
  out += "` gives them";
  out += "\nTarget: ";
  if (p.target_width_percent) {
    out += "median 95% interval of total dogs at most " + significant(*p.target_width_percent) +
           "% of the truth wide, ";
  } else {
    out += "no width given; ";
  }
  out += "intervals of total dogs holding the truth in at least " +
         significant(kCoverageFloorPercent) + "% and usable in at least " +
         significant(kMinUsablePercent) + "% of replicates\n";
  if (p.costs) {
    out += "Costs: " + cost_text(p, p.costs->street_survey) + " per street survey, " +
           cost_text(p, p.costs->compound_survey_percent) +
           " per percent of compound dogs surveyed\n";
  }
  return out;
}

// What a design gives, one line per quantity, for the answer at the top.
std::string design_detail(const PlanReport& r, const DesignSummary& d) {
  // Total dogs is looked up apart from the loop below because the usable line is given for it
  // alone.
  const QuantitySummary& total = d.quantity[kPlanTotalDogs];
  // The count is worked back from the percentage: 97.5% of 200 replicates gives 195. Rounding
  // absorbs floating-point error, where plain truncation could print one too few.
  std::string out = "  usable: total dogs' interval in " + shown(total.usable_percent, 1) +
                    "% of replicates (" +
                    std::to_string(std::llround(total.usable_percent * d.replicates / 100)) +
                    " of " + std::to_string(d.replicates) + ")\n";
  // Total dogs comes first because the target is set on it. Vaccination coverage is left to its
  // own table further down.
  for (int q : {kPlanTotalDogs, kPlanTdog, kPlanSdog}) {
    const QuantitySummary& s = d.quantity[q];
    out += "  " + quantity_label(q) + ": median " + interval_heading(plan_interval_kind(r.plan)) + " " +
           shown(s.median_width_percent, 1) +
           "% of the truth wide";
    // Tested here as well as in range_text, so that a missing range drops the whole parenthesis
    // instead of printing "-%".
    if (s.median_width_low_percent) out += " (Monte Carlo range " + range_text(s) + "%)";
    out += ", intervals holding the truth " + holding_text(s) + "% of replicates\n";
  }
  // A borderline design must come with a target width, which is dereferenced here. The words from
  // settle_words are used in two sentences, after a semicolon here and after "The verdict is"
  // below, so they have to read well in both; an empty result prints no line for a design that is
  // not borderline.
  if (d.borderline) {
    out += "  Borderline: total dogs' median width is within Monte Carlo error of the " +
           significant(*r.plan.target_width_percent) + "% target; " + settle_words(d) + ".\n";
  } else if (const std::string settled = settle_words(d); !settled.empty()) {
    out += "  The verdict is " + settled + ".\n";
  }
  return out;
}

// Tries the recommended design, then the closest one, then says that there is nothing to compare.
// The precision warnings follow in all three cases, one to a line.
std::string answer(const PlanReport& r) {
  const Recommendation& rec = r.recommendation;
  std::string out;
  if (rec.recommended) {
    const DesignSummary& d = r.designs[*rec.recommended];
    out += "Recommended: " + design_words(d) + (d.cost ? ", cost " + cost_text(r.plan, d.cost) : "") +
           "\n" + design_detail(r, d);
    // A borderline recommendation could change with more replicates, so the settled design is
    // named beside it when there is one. Without one, the sentence about resting on a borderline
    // design stands alone.
    if (d.borderline) {
      out += "  The recommendation rests on this borderline design.";
      if (rec.settled) {
        const DesignSummary& s = r.designs[*rec.settled];
        out += " The cheapest design that meets the target clear of Monte Carlo error: " +
               design_words(s) + (s.cost ? ", cost " + cost_text(r.plan, s.cost) : "") + ".";
      }
      out += "\n";
    }
  } else if (rec.closest) {
    const DesignSummary& d = r.designs[*rec.closest];
    out += "No design meets the target. The closest: " + design_words(d) +
           (d.cost ? ", cost " + cost_text(r.plan, d.cost) : "") + "\n" + design_detail(r, d);
  } else {
    out += "No design meets the target, and no design gave usable estimates to compare.\n";
  }
  for (const std::string& w : precision_warnings(r.plan, r.designs)) out += w + "\n";
  return out;
}

}  // namespace

// The text, JSON and CSV all get the interval kind through here, so they name the same one for a
// given plan.
IntervalKind plan_interval_kind(const PlanDesign& plan) { return dogpop_analysis::interval_kind_from_c(plan.intervals); }

// Any value other than DOGPOP_ROAMING_ANEW reads as the same dogs every day. Both results are
// string literals, so the pointer stays valid and must not be freed.
const char* roaming_words(int roaming) {
  return roaming == DOGPOP_ROAMING_ANEW
             ? "each unconfined dog is out on the street anew every day"
             : "the same unconfined dogs are out on the street every day";
}

std::string format_plan_table(const PlanReport& r) {
  std::string out = header(r) + "\n" + answer(r) + "\n";
  // Runs the cell function over the designs in their stored order, so every column has one cell
  // per design and the rows line up across columns. The function is called before this returns,
  // which is why cells may capture locals by reference.
  auto column = [&](std::vector<std::string> title,
                    const std::function<std::string(const DesignSummary&)>& cell) {
    TextColumn c{std::move(title), {}};
    for (const DesignSummary& d : r.designs) c.cells.push_back(cell(d));
    return c;
  };
  auto streets = [](const DesignSummary& d) { return std::to_string(d.street_surveys); };
  auto share = [](const DesignSummary& d) { return significant(d.compound_survey_percent); };
  // The columns every quantity's table has, after the design.
  auto quantity_columns = [&](int q, std::vector<TextColumn>* c) {
    // The explicit return type matters: without it the lambda would return a copy of the whole
    // summary for each cell.
    auto of = [q](const DesignSummary& d) -> const QuantitySummary& { return d.quantity[q]; };
    const int decimals = is_count(q) ? 0 : 2;
    c->push_back(column({"usable", "%"}, [&](const DesignSummary& d) { return shown(of(d).usable_percent, 1); }));
    c->push_back(column({"median"}, [&](const DesignSummary& d) { return shown(of(d).median_estimate, decimals); }));
    c->push_back(column({"bias %"}, [&](const DesignSummary& d) { return signed_shown(of(d).bias_percent, 1); }));
    c->push_back(column({"width %"}, [&](const DesignSummary& d) { return shown(of(d).median_width_percent, 1); }));
    c->push_back(column({"MC range", "%"}, [&](const DesignSummary& d) { return range_text(of(d)); }));
    c->push_back(column({"holding the", "truth %", "(+- MC se)"},
                        [&](const DesignSummary& d) { return holding_text(of(d)); }));
  };
  std::vector<TextColumn> main = {column({"street", "surveys"}, streets),
                                  column({"compound", "survey %"}, share)};
  // The column depends on the plan's dogs per compound, not on the designs; a design without a
  // number of compounds then shows "-".
  if (r.plan.dogs_per_compound) {
    main.push_back(column({"compounds", "to visit"},
                          [](const DesignSummary& d) { return shown(d.compounds_to_visit, 0); }));
  }
  if (r.plan.costs) {
    main.push_back(column({"cost"}, [&](const DesignSummary& d) { return cost_text(r.plan, d.cost); }));
  }
  quantity_columns(kPlanTotalDogs, &main);
  main.push_back(column({"meets", "target"}, verdict_text));
  // back() is the verdict column here, so this must directly follow the push_back that added it.
  main.back().words = true;
  out += "Designs, by total dogs (truth " + shown(r.truth[kPlanTotalDogs], 0) + ")\n" +
         text_table(main);
  // Total dogs already has the main table above, with cost and verdict, so it is skipped here.
  for (int q = 0; q < kPlanQuantityCount; ++q) {
    if (q == kPlanTotalDogs) continue;
    std::vector<TextColumn> c = {column({"street", "surveys"}, streets),
                                 column({"compound", "survey %"}, share)};
    quantity_columns(q, &c);
    out += "\n" + quantity_label(q) + ", truth " + shown(r.truth[q], is_count(q) ? 0 : 2) +
           "\n" + text_table(c);
  }
  std::string flags;
  for (const DesignSummary& d : r.designs) {
    // Pointers let both flags share one loop body without copying the strings. The heading is
    // added later, and only if some design had a flag.
    for (const std::string* f : {&d.usable_flag, &d.coverage_flag}) {
      if (!f->empty()) flags += "  " + design_label(d) + ": " + *f + "\n";
    }
  }
  if (!flags.empty()) out += "\nWarnings:\n" + flags;
  // The two percentages about the truth and about use have different meanings: if 190 of 200
  // replicates give an interval and 180 of those hold the truth, the share is 180/200 = 90%, not
  // 180/190. Keep this legend in step with how the summaries are computed.
  out += "\nUsable %: replicates whose fit converged with every parameter identified and that\n"
         "gave the quantity's interval. Width: the median of those intervals' widths, as percent\n"
         "of the truth; MC range: its Monte Carlo 95% range. Holding the truth: the share of all\n"
         "replicates whose interval holds the truth (one without an interval counts as a miss),\n"
         "+- its Monte Carlo standard error. Borderline: the target lies within the MC range.\n";
  return out;
}

std::string format_plan_json(const PlanReport& r) {
  // Made an array explicitly because a default json value is null, and a report without designs
  // would then give null instead of [].
  json designs = json::array();
  for (const DesignSummary& d : r.designs) {
    json quantities = json::object();
    for (int q = 0; q < kPlanQuantityCount; ++q) {
      const QuantitySummary& s = d.quantity[q];
      quantities[plan_quantity_name(q)] = {
          {"truth", number_json(s.truth)},
          {"usable_percent", s.usable_percent},
          {"median_estimate", optional_json(s.median_estimate)},
          {"bias_percent", optional_json(s.bias_percent)},
          {"median_width_percent", optional_json(s.median_width_percent)},
          {"median_width_low_percent", optional_json(s.median_width_low_percent)},
          {"median_width_high_percent", optional_json(s.median_width_high_percent)},
          {"coverage_percent", optional_json(s.coverage_percent)},
          {"coverage_se_percent", optional_json(s.coverage_se_percent)}};
    }
    // The library reads a braced list as an object only when every element is a pair starting with
    // a string; one element of another shape would turn the whole design into an array.
    designs.push_back(
        {{"street_surveys", d.street_surveys},
         {"compound_survey_percent", number_json(d.compound_survey_percent)},
         {"compounds_to_visit", d.compounds_to_visit ? number_json(*d.compounds_to_visit) : json(nullptr)},
         {"replicates", d.replicates},
         {"usable", d.usable},
         {"unusable", {{"not_identified", d.not_identified}, {"not_converged", d.not_converged}}},
         {"quantities", quantities},
         {"cost", d.cost ? number_json(*d.cost) : json(nullptr)},
         {"meets_target", d.meets_target},
         {"borderline", d.borderline},
         {"settle", settle_words(d)},
         {"coverage_flag", d.coverage_flag},
         {"usable_flag", d.usable_flag}});
  }
  // Names a design by its two survey settings instead of its index, so a reader need not rely on
  // positions in the array. Both returns are json because a lambda needs a single return type.
  auto design_ref = [&](const std::optional<size_t>& i) {
    if (!i) return json(nullptr);
    const DesignSummary& d = r.designs[*i];
    return json{{"street_surveys", d.street_surveys},
                {"compound_survey_percent", number_json(d.compound_survey_percent)}};
  };
  const PlanDesign& p = r.plan;
  // Objects of this json type keep their keys sorted, so the order written here does not carry
  // over to the output.
  json doc = {{"intervals", interval_kind_name(plan_interval_kind(r.plan))},
              {"designs", designs},
              {"recommended", design_ref(r.recommendation.recommended)},
              {"settled", design_ref(r.recommendation.settled)},
              {"closest", design_ref(r.recommendation.closest)},
              {"precision_warnings", precision_warnings(p, r.designs)},
              {"dogs_per_compound", optional_json(p.dogs_per_compound)},
              {"currency", p.costs && !p.costs->currency.empty() ? json(p.costs->currency)
                                                                 : json(nullptr)}};
  // Two spaces of indent. Strings such as the currency must be valid UTF-8, since dump throws on
  // anything else.
  return doc.dump(2) + "\n";
}

std::string format_plan_csv(const PlanReport& r) {
  // An empty cell keeps a missing value apart from a real zero. Ten significant digits keep more
  // detail than the text report shows.
  auto num = [](const std::optional<double>& v) { return v ? significant(*v, 10) : std::string(); };
  // Quotes a cell only if it holds a comma, a quote or a line break, and doubles the quotes
  // inside: say "x", y becomes "say ""x"", y".
  auto cell = [](const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  std::string out =
      "street_surveys,compound_survey_percent,compounds_to_visit,replicates,usable,not_identified,"
      "not_converged";
  // These nine fields are repeated for each quantity in index order. The row loop below writes its
  // values in the same sequence, so a field added, dropped or moved here needs the same change
  // there, or values land under the wrong headings.
  for (int q = 0; q < kPlanQuantityCount; ++q) {
    for (const char* field : {"truth", "usable_percent", "median_estimate", "bias_percent",
                              "median_width_percent", "median_width_low_percent",
                              "median_width_high_percent", "coverage_percent",
                              "coverage_se_percent"}) {
      out += std::string(",") + plan_quantity_name(q) + "_" + field;
    }
  }
  out += ",cost,currency,meets_target,borderline,settle,recommended,coverage_flag,"
         "usable_flag,intervals\n";
  const std::string currency = r.plan.costs ? r.plan.costs->currency : "";
  const std::string kind = interval_kind_name(plan_interval_kind(r.plan));
  // Counts by index because the recommendation is an index. With no recommendation the empty
  // optional equals no index, and every row says "no".
  for (size_t i = 0; i < r.designs.size(); ++i) {
    const DesignSummary& d = r.designs[i];
    out += std::to_string(d.street_surveys) + "," + significant(d.compound_survey_percent, 10) + "," +
           num(d.compounds_to_visit) + "," + std::to_string(d.replicates) + "," +
           std::to_string(d.usable) + "," + std::to_string(d.not_identified) + "," +
           std::to_string(d.not_converged);
    for (const QuantitySummary& s : d.quantity) {
      out += "," + num(s.truth) + "," + num(s.usable_percent) + "," + num(s.median_estimate) + "," +
             num(s.bias_percent) + "," + num(s.median_width_percent) + "," +
             num(s.median_width_low_percent) + "," + num(s.median_width_high_percent) + "," +
             num(s.coverage_percent) + "," + num(s.coverage_se_percent);
    }
    // The currency is written only beside a cost. The interval kind goes in without quoting, so
    // its names must hold no comma, quote or line break.
    out += "," + num(d.cost) + "," + cell(d.cost ? currency : "") + "," +
           (d.meets_target ? "yes" : "no") + "," + (d.borderline ? "yes" : "no") + "," +
           cell(settle_words(d)) + "," +
           (r.recommendation.recommended == i ? "yes" : "no") + "," + cell(d.coverage_flag) + "," +
           cell(d.usable_flag) + "," + kind + "\n";
  }
  return out;
}

}  // namespace dogpop_cli
