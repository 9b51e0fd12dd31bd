/*
 * Reads the TOML text of a survey plan into a checked PlanDesign, and also turns such text into a
 * flat list of entries for a form and back again. Both readings start in parse_design, which
 * checks the size limits and the syntax. For a plan, DesignReader then checks the tables one after
 * another and throws at the first problem; read_plan_design catches that and finally has
 * plan_size_problem weigh the whole plan. Problems are returned as text and an empty string means
 * success. The form's path checks no names or ranges, so a faulty design can still be shown and
 * corrected.
 */
#include "dogpop_run_setup/design_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include <toml++/toml.h>

#include "analysis/run_setup/toml_decimal.h"
#include "dogpop_text/bounded_file_read.h"
#include "dogpop_text/hidden_characters.h"
#include "dogpop_text/number_text.h"

namespace dogpop_cli {
namespace {

// Numbers in messages, written as a person would write them rather than with the six fixed
// decimals of std::to_string.
std::string number(double v) { return dogpop_text::significant(v); }

// The first problem found ends the reading: thrown from deep inside, caught once.
struct DesignProblem {
  // The finished text with file and line in front, ready to be returned to the caller.
  std::string message;
};

// Checks a parsed design and fills the caller's PlanDesign as it goes. Values are stored as soon
// as they pass, so after a problem the design is partly filled and not to be used. Keys that are
// optional and absent leave the design's own defaults standing.
class DesignReader {
 public:
  DesignReader(const std::string& file_name, PlanDesign* design)
      : file_(file_name), d_(design) {}

  // The names of the tables are checked before anything is read, so a misspelt [simulation] is
  // reported rather than silently leaving the defaults in force.
  void read(const toml::table& root) {
    static const char* const kTables[] = {"population", "design", "simulation", "target", "cost"};
    // toml++ keeps a table sorted by key, so of several problems the one reported is the first in
    // this order, not the one nearest the top of the file.
    for (const auto& [key, node] : root) {
      const std::string name(key.str());
      if (std::find(std::begin(kTables), std::end(kTables), name) == std::end(kTables)) {
        fail(key.source(), "unknown key \"" + name +
                               "\" (the tables are [population], [design], [simulation], "
                               "[target] and [cost])");
      }
      // Catches "design = 5" as well as [[design]], which TOML reads as an array of tables.
      if (!node.is_table()) fail(node.source(), name + " must be a table: [" + name + "]");
    }
    // The required tables are there once table() returns, so population and design use the pointer
    // unchecked. The other three may get null and return at once.
    population(table(root, "population", true));
    design(table(root, "design", true));
    simulation(table(root, "simulation", false));
    target(table(root, "target", false));
    costs(table(root, "cost", false));
  }

 private:
  [[noreturn]] void fail(const toml::source_region& where, const std::string& what) const {
    throw DesignProblem{file_ + ":" + std::to_string(std::max<int>(1, where.begin.line)) + ": " +
                        what};
  }

  const toml::table* table(const toml::table& root, const char* name, bool required) const {
    // Null for a missing table and for a value of another kind alike; read has already refused the
    // latter, so here null means missing.
    const toml::table* t = root[name].as_table();
    if (!t && required) {
      fail(root.source(), std::string("no [") + name + "] table" +
                              (std::string(name) == "population"
                                   ? ": what a zone is expected to hold (TDOG, SDOG, ...)"
                                   : ": the candidate street_surveys and compound_survey_percent"));
    }
    return t;
  }

  // Every key of the table must be one of `known`; the value of each name
  // in `required` must be there.
  void known_keys(const toml::table& t, const char* table_name,
                  const std::vector<std::string>& known) const {
    // The message lists the known keys, so a typing error can be put right without the manual. The
    // list given by the caller is thus both the rule and the help text, and a new key has to be
    // added to it before it can be read.
    for (const auto& [key, node] : t) {
      const std::string name(key.str());
      if (std::find(known.begin(), known.end(), name) != known.end()) continue;
      std::string list;
      for (size_t i = 0; i < known.size(); ++i) list += (i ? ", " : "") + known[i];
      fail(key.source(), "unknown key \"" + name + "\" in [" + table_name + "] (" + list + ")");
    }
  }

  // A missing key has no position of its own, so the message points at the table that should hold
  // it.
  const toml::node& needed(const toml::table& t, const char* table_name, const char* key) const {
    const toml::node* n = t.get(key);
    if (!n) fail(t.source(), std::string("[") + table_name + "] needs " + key);
    return *n;
  }

  // The spelling has to be asked of the node, because the parsed value no longer shows it: 0x10
  // and 16 are the same number by then.
  void decimal(const toml::node& n, const std::string& name) const {
    if (!written_in_decimal(n)) {
      fail(n.source(), name + " must be written in decimal digits (not hexadecimal, octal or binary)");
    }
  }

  // Reads a finite number that passes the given test. The kind serves both messages, which differ
  // in that a number out of range is quoted and a value that is no number is not.
  double real(const toml::node& n, const std::string& name, const std::string& kind,
              const std::function<bool(double)>& allowed) const {
    decimal(n, name);
    // Whole numbers are accepted too, so 20 and 20.0 read alike. TOML allows inf and nan as
    // numbers, hence the test for a finite value.
    const std::optional<double> v = n.value<double>();
    if (!v || !std::isfinite(*v)) fail(n.source(), name + " must be " + kind);
    if (!allowed(*v)) fail(n.source(), name + " must be " + kind + ", not " + number(*v));
    return *v;
  }

  // Reads through double, so 4.0 is taken as 4 while 4.5 is refused. Both limits are inclusive.
  long long whole(const toml::node& n, const std::string& name, long long lo, long long hi,
                  const std::string& kind) const {
    decimal(n, name);
    const std::optional<double> v = n.value<double>();
    const std::string range = kind + " from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!v || !std::isfinite(*v) || *v != std::floor(*v)) {
      fail(n.source(), name + " must be " + range);
    }
    // Checked while the value is still a double: converting one too large for a long long would be
    // undefined.
    if (*v < lo || *v > hi) fail(n.source(), name + " must be " + range + ", not " + number(*v));
    return static_cast<long long>(*v);
  }

  // Both ends are allowed, 0 and 100. Where 0 makes no sense the caller needs a further check, as
  // for marked_percent, or a test of its own, as for the compound shares.
  double percent(const toml::node& n, const std::string& name) const {
    return real(n, name, "a percentage from 0 to 100", [](double v) { return v >= 0 && v <= 100; });
  }

  // Everything here is required but pseen_spread and dogs_per_compound. TDOG starts at 1 and SDOG
  // at 0, so a plan may have no street dogs but not a population without compound dogs.
  void population(const toml::table* t) {
    known_keys(*t, "population",
               {"TDOG", "SDOG", "marked_percent", "CUM", "CM", "UOV", "PSEEN", "pseen_spread",
                "dogs_per_compound"});
    dogpop_population& p = d_->population;
    p.tdog = static_cast<int>(whole(needed(*t, "population", "TDOG"), "TDOG", 1, DOGPOP_MAX_SIMULATED_DOGS,
                                    "a whole number of dogs"));
    p.sdog = static_cast<int>(whole(needed(*t, "population", "SDOG"), "SDOG", 0, DOGPOP_MAX_SIMULATED_DOGS,
                                    "a whole number of dogs"));
    // The node is kept so that the check on marked dogs further down can point at its line.
    const toml::node& marked = needed(*t, "population", "marked_percent");
    p.marked_percent = percent(marked, "marked_percent");
    p.cum = percent(needed(*t, "population", "CUM"), "CUM");
    p.cm = percent(needed(*t, "population", "CM"), "CM");
    p.uov = percent(needed(*t, "population", "UOV"), "UOV");
    p.pseen = percent(needed(*t, "population", "PSEEN"), "PSEEN");
    if (const toml::node* n = t->get("pseen_spread")) p.pseen_spread = percent(*n, "pseen_spread");
    // Has to follow the reading of TDOG and marked_percent, as it works on the population filled
    // so far. A marked_percent of 0 passes as a percentage and is stopped here.
    if (dogpop_marked_dogs(&p) == 0) {
      fail(marked.source(), "marked_percent = " + number(p.marked_percent) + " of " +
                                std::to_string(p.tdog) +
                                " compound dogs rounds to no marked dog: the estimates rest on "
                                "marked dogs, at least one is needed");
    }
    if (const toml::node* n = t->get("dogs_per_compound")) {
      // More than TDOG: a compound keeping more dogs than all compounds together.
      const double most = p.tdog;
      // The upper limit is the TDOG just read: with TDOG = 50, a value of 50 passes and 60 is
      // refused.
      d_->dogs_per_compound =
          real(*n, "dogs_per_compound",
               "a number of dogs from 0.01 to TDOG (" + std::to_string(p.tdog) + ")",
               [most](double v) { return v >= kFewestDogsPerCompound && v <= most; });
    }
  }

  // A list of values, or one value standing for a list of one.
  template <typename T>
  std::vector<T> list(const toml::node& n, const std::string& name,
                      const std::function<T(const toml::node&)>& element) const {
    // The element reader checks each value and fails by itself, so a nested array is refused there
    // as not being a number.
    std::vector<T> out;
    if (const toml::array* a = n.as_array()) {
      if (a->empty()) fail(n.source(), name + " is empty: give at least one value");
      for (const toml::node& e : *a) out.push_back(element(e));
      // A long list is checked in n log n: the first value seen before is named.
      std::set<T> seen;
      // Each element of the array gave one value, so position i is the same in both and the
      // message points at the repeat, not at the first mention. Values are compared after reading,
      // so 20 and 20.0 count as the same.
      for (size_t i = 0; i < out.size(); ++i) {
        if (!seen.insert(out[i]).second) {
          fail((*a)[i].source(), name + " lists " + number(out[i]) + " twice");
        }
      }
    } else {
      out.push_back(element(n));
    }
    return out;
  }

  void design(const toml::table* t) {
    known_keys(*t, "design", {"street_surveys", "compound_survey_percent"});
    // Kept for plan_size_problem, which runs when the parsed file is gone and still has to name a
    // line.
    d_->design_line = std::max<int>(1, t->source().begin.line);
    d_->street_surveys = list<int>(
        needed(*t, "design", "street_surveys"), "street_surveys", [&](const toml::node& e) {
          return static_cast<int>(whole(e, "street_surveys", 1, DOGPOP_MAX_SURVEYS,
                                        "whole numbers of street surveys"));
        });
    const toml::node& shares = needed(*t, "design", "compound_survey_percent");
    // Counted before any share is read, so an overlong list is refused without being worked
    // through. The list of street surveys is bounded without this: its values are distinct whole
    // numbers up to DOGPOP_MAX_SURVEYS.
    if (const toml::array* a = shares.as_array(); a && a->size() > kMaxCompoundShares) {
      fail(shares.source(), "compound_survey_percent lists " + std::to_string(a->size()) +
                                " shares, more than the " + std::to_string(kMaxCompoundShares) +
                                " a plan compares");
    }
    d_->compound_survey_percent = list<double>(
        shares, "compound_survey_percent",
        [&](const toml::node& e) {
          // Unlike percent(), 0 is refused: a compound survey that sees no dogs is no survey.
          return real(e, "compound_survey_percent",
                      "percentages above 0 and at most 100 (the share of compound dogs the "
                      "compound survey sees)",
                      [](double v) { return v > 0 && v <= 100; });
        });
  }

  // The whole table may be missing, and so may any key in it; what is not given keeps the default
  // of PlanDesign.
  void simulation(const toml::table* t) {
    if (!t) return;
    known_keys(*t, "simulation", {"replicates", "seed", "roaming", "intervals", "model"});
    if (const toml::node* n = t->get("replicates")) {
      d_->replicates = static_cast<int>(
          whole(*n, "replicates", 1, kMaxReplicates, "a whole number of replicates"));
    }
    if (const toml::node* n = t->get("seed")) {
      decimal(*n, "seed");
      // Takes only a TOML integer, unlike whole(): a seed has to be the exact number written, so
      // 5.0 and "5" are refused.
      const std::optional<int64_t> seed = n->value_exact<int64_t>();
      if (!seed || *seed < 0 || static_cast<std::uint64_t>(*seed) > kMaxSeed) {
        fail(n->source(), std::string("seed must be ") + kSeedRange);
      }
      d_->seed = static_cast<std::uint64_t>(*seed);
    }
    if (const toml::node* n = t->get("roaming")) {
      // Only a string spelled exactly so matches; a value of another type gives nullopt and ends
      // in the same message as an unknown word.
      const std::optional<std::string> r = n->value_exact<std::string>();
      if (r && *r == "anew") {
        d_->roaming = DOGPOP_ROAMING_ANEW;
      } else if (r && *r == "same") {
        d_->roaming = DOGPOP_ROAMING_SAME;
      } else {
        fail(n->source(),
             "roaming must be \"anew\" (every day each unconfined dog is out afresh) or \"same\" "
             "(the same dogs are out every day)");
      }
    }
    if (const toml::node* n = t->get("intervals")) {
      const std::optional<std::string> kind = n->value_exact<std::string>();
      if (kind && *kind == "profile") {
        d_->intervals = DOGPOP_PROFILE_INTERVALS;
      } else if (kind && *kind == "calibrated") {
        d_->intervals = DOGPOP_CALIBRATED_INTERVALS;
      } else {
        fail(n->source(), "intervals must be \"profile\" or \"calibrated\"");
      }
    }
    if (const toml::node* n = t->get("model")) {
      const std::optional<std::string> name = n->value_exact<std::string>();
      // A value that is not a string becomes -1, so it meets the same check as a name the library
      // does not know.
      d_->model = name ? dogpop_model_by_name(name->c_str()) : -1;
      if (d_->model < 0) fail(n->source(), "model must be \"base\", \"survey-detection\" or \"auto\"");
    }
  }

  void target(const toml::table* t) {
    if (!t) return;
    known_keys(*t, "target", {"total_dogs_width_percent"});
    if (const toml::node* n = t->get("total_dogs_width_percent")) {
      // There is no upper limit, as an interval can be wider than the total itself: 150 is a valid
      // if modest target.
      d_->target_width_percent = real(*n, "total_dogs_width_percent",
                                      "a percentage of the true total above 0",
                                      [](double v) { return v > 0; });
    }
  }

  void costs(const toml::table* t) {
    if (!t) return;
    known_keys(*t, "cost", {"street_survey", "compound_survey_percent", "currency"});
    // Filled apart and stored at the end, so the design's costs change only when the whole table
    // has passed.
    DesignCosts c;
    auto cost = [&](const char* key, double* slot) {
      // A key that is absent leaves its slot as DesignCosts sets it, and a cost of 0 may be given
      // outright.
      if (const toml::node* n = t->get(key)) {
        *slot = real(*n, key, "a cost of 0 or more", [](double v) { return v >= 0; });
      }
    };
    cost("street_survey", &c.street_survey);
    cost("compound_survey_percent", &c.compound_survey_percent);
    if (const toml::node* n = t->get("currency")) c.currency = currency(*n);
    d_->costs = c;
  }

  // A short unit shown after every cost: printable, no line breaks, control
  // or invisible characters that could disguise the report around it.
  std::string currency(const toml::node& n) const {
    const std::optional<std::string> v = n.value_exact<std::string>();
    const std::string kind = "currency must be a short name such as \"USD\" or \"days\" (1 to " +
                             std::to_string(kMaxCurrencyBytes) + " bytes, no control or invisible characters)";
    // The length is counted in bytes of UTF-8, not in letters: a euro sign takes three, so five of
    // them fit in 16 bytes and six do not. Refusing an empty name here is also what lets the first
    // character be looked at below.
    if (!v || v->empty() || v->size() > kMaxCurrencyBytes) fail(n.source(), kind);
    if (dogpop_analysis::has_hidden_character(*v)) fail(n.source(), kind);
    // A spreadsheet would run the plan's CSV cell as a formula.
    if (std::string("=+-@").find((*v)[0]) != std::string::npos) {
      fail(n.source(), "currency must not start with =, +, - or @");
    }
    return *v;
  }

  // Long enough for any currency code or unit word.
  static constexpr size_t kMaxCurrencyBytes = 16;

  std::string file_;
  // Belongs to the caller and has to outlive the reader.
  PlanDesign* d_;
};

// The design file's text within the limits of a small file, as TOML: "" and
// *root, or the first problem as "FILE:LINE: what is wrong".
std::string parse_design(const std::string& text, const std::string& file_name, toml::table* root) {
  // The page hands its text over without reading a file.
  if (std::string p = dogpop_analysis::check_text_limits(text, file_name, dogpop_analysis::kSmallFileLimits);
      !p.empty()) {
    // Comes before the parser, so a text over the limits is not parsed at all.
    return p;
  }
  try {
    *root = toml::parse(text, file_name);
  } catch (const toml::parse_error& e) {
    // Takes the same form as DesignReader's messages, so a caller need not tell a syntax error
    // from a wrong value.
    return file_name + ":" + std::to_string(std::max<int>(1, e.source().begin.line)) + ": " +
           std::string(e.description());
  }
  return "";
}

// A value's text for a form; nullopt for a value a form has no field for
// (a date, a table, a number that is not finite).
std::optional<std::string> value_text(const toml::node& n) {
  // The order does not matter, since a node has one type. A number that is inf or nan passes its
  // branch without returning and ends at nullopt.
  if (const auto* s = n.as_string()) return s->get();
  if (const auto* i = n.as_integer()) return std::to_string(i->get());
  if (const auto* b = n.as_boolean()) return std::string(b->get() ? "true" : "false");
  if (const auto* f = n.as_floating_point()) {
    if (std::isfinite(f->get())) return dogpop_text::shortest(f->get());
  }
  return std::nullopt;
}

// TOML's spellings of whole numbers kept as the file wrote them, so that a
// number the design reader refuses (0x10) stays refused once written back.
constexpr auto kWrittenBackFlags =
    toml::toml_formatter::default_flags | toml::format_flags::allow_hexadecimal_integers |
    toml::format_flags::allow_octal_integers | toml::format_flags::allow_binary_integers;

// Tables within a value written inline, so the value fits on its key's line
// and a table inside it does not open a section of its own.
void make_inline(toml::node& n) {
  // Goes down through arrays as well, since a table can sit inside one: a = [{x = 1}] has to stay
  // on its line.
  if (toml::table* t = n.as_table()) {
    t->is_inline(true);
    for (auto&& [key, v] : *t) make_inline(v);
  } else if (toml::array* a = n.as_array()) {
    for (toml::node& v : *a) make_inline(v);
  }
}

// A key as TOML writes it: bare where it may be, else quoted.
std::string key_text(const toml::key& key) {
  const std::string k(key.str());
  // The test for an empty key is needed because all_of holds for an empty range, and TOML has an
  // empty key written in quotes. The cast to unsigned char keeps isalnum defined for bytes above
  // 127.
  const bool bare = !k.empty() && std::all_of(k.begin(), k.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  if (bare) return k;
  // The formatter does the quoting and escaping, so a key with a space or a quote in it comes back
  // as valid TOML.
  std::ostringstream out;
  out << toml::toml_formatter(toml::value<std::string>(k), kWrittenBackFlags);
  return out.str();
}

// One entry as a line of TOML. The node is written itself, not a copy: a
// copy forgets how its number was spelled.
std::string entry_line(const toml::key& key, toml::node& node) {
  // This changes the caller's tree, which is why the node is passed on from read_design_values
  // without const.
  make_inline(node);
  std::ostringstream out;
  out << key_text(key) << " = " << toml::toml_formatter(node, kWrittenBackFlags);
  return out.str();
}

// Makes one entry for the form: its dotted name such as "design.street_surveys", its texts, one
// for a single value or several for a list, and its line of TOML. The line holds the whole entry
// even where shown is false, so a value the form has no field for can still be written back.
DesignValue design_value(const std::string& table, const std::string& table_header,
                         const toml::key& key, toml::node& node) {
  DesignValue v;
  v.key = (table.empty() ? "" : table + ".") + std::string(key.str());
  v.shown = true;
  if (const toml::array* a = node.as_array()) {
    for (const toml::node& e : *a) {
      if (std::optional<std::string> t = value_text(e)) v.texts.push_back(*t);
    }
  } else if (std::optional<std::string> t = value_text(node)) {
    v.texts.push_back(*t);
  } else {
    v.shown = false;
  }
  v.table_header = table_header;
  v.line = entry_line(key, node);
  return v;
}

}  // namespace

// Takes any valid TOML, known keys or not. The old values are cleared only after the text has
// parsed, so on a problem the caller still has them.
std::string read_design_values(const std::string& text, const std::string& file_name,
                               DesignValues* values) {
  toml::table root;
  if (std::string p = parse_design(text, file_name, &root); !p.empty()) return p;
  values->clear();
  for (auto&& [table_key, table] : root) {
    toml::table* t = table.as_table();
    // A value outside any table gets an empty header, by which design_text knows to write it at
    // the top.
    if (!t) {
      values->push_back(design_value("", "", table_key, table));
      continue;
    }
    for (auto&& [key, node] : *t) {
      // Name and header are passed apart: the name is for looking up and stays plain, the header
      // goes back into the file and is quoted where TOML needs it.
      values->push_back(design_value(std::string(table_key.str()), key_text(table_key), key, node));
    }
  }
  return "";
}

// The way back from read_design_values. Entries without a table are gathered apart and written
// first, wherever they stand in the list, because in TOML a key after a [table] line belongs to
// that table.
std::string design_text(const DesignValues& values) {
  std::string top, tables, open;
  for (const DesignValue& v : values) {
    if (v.table_header.empty()) {
      top += v.line + "\n";
      continue;
    }
    // read_design_values gives a table's entries together.
    if (tables.empty() || v.table_header != open) tables += "\n[" + v.table_header + "]\n";
    // Remembers the table last opened, so its next entry goes under the same header; opening a
    // table twice is an error in TOML.
    open = v.table_header;
    tables += v.line + "\n";
  }
  return top + tables;
}

// On a problem the design may be partly filled, so it holds a plan only when the result is empty.
std::string read_plan_design(const std::string& text, const std::string& file_name,
                             PlanDesign* design) {
  toml::table root;
  if (std::string p = parse_design(text, file_name, &root); !p.empty()) return p;
  try {
    DesignReader(file_name, design).read(root);
  } catch (const DesignProblem& p) {
    return p.message;
  }
  // Comes last, since the size depends on [design] and [simulation] together and no single table
  // can be blamed for it.
  return plan_size_problem(*design, file_name);
}

// Refuses a plan that would run too long, and says how its size came about. It needs only the
// design, not the parsed file, so it can be asked again after the design has been changed
// elsewhere.
std::string plan_size_problem(const PlanDesign& design, const std::string& file_name) {
  // Each factor is bounded by the reader (at most the file's length of
  // values, at most kMaxReplicates): the product fits in a long long.
  const long long designs = static_cast<long long>(design.street_surveys.size()) *
                            static_cast<long long>(design.compound_survey_percent.size());
  // Every pair of a survey number and a share is a design: 3 numbers and 4 shares make 12 designs,
  // and 200 replicates of each make 2400 fits.
  const long long fits = designs * design.replicates;
  const bool calibrated = design.intervals == DOGPOP_CALIBRATED_INTERVALS;
  const long long work = dogpop_runs::plan_work(design);
  // The limit is on work, counted in fits with profile intervals. The number of fits appears in
  // the messages only, because a calibrated fit costs many times as much.
  if (work <= kMaxPlanFits) return "";
  const std::string where = file_name + ":" + std::to_string(design.design_line) + ": " +
                            std::to_string(designs) + " designs x " +
                            std::to_string(design.replicates) + " replicates = " +
                            std::to_string(fits) + " fits";
  const std::string fewer = "; give fewer designs or replicates";
  if (!calibrated) {
    return where + ", more than the " + std::to_string(kMaxPlanFits) + " a plan may run" + fewer;
  }
  // Work times the seconds of one profile fit, over 3600 and rounded to the nearest hour.
  const long long hours = std::llround(work * kProfileFitSeconds / 3600);
  // The limit is turned into calibrated fits by dividing by the work of one, so that the reader
  // can compare it with the number of fits named before it.
  return where + " with calibrated intervals, each the work of about " +
         std::to_string(kCalibratedFitWork) + " with profile intervals: about " +
         std::to_string(hours) + " hours on one core, more than the " +
         std::to_string(kMaxPlanFits / kCalibratedFitWork) +
         " calibrated fits (five hours) a plan may run" + fewer;
}

// Reads a seed given as text under the limits of the design file's seed. The messages start with
// "must be" so that the caller can put its own name for the field in front. The seed is written
// only on success.
std::string parse_seed(const std::string& text, std::uint64_t* seed) {
  const std::string range = kSeedRange;
  constexpr size_t kMaxSeedDigits = 16;  // of 2^53
  // Checking the length first keeps the sum below from overflowing, however long the text is.
  if (text.empty() || text.size() > kMaxSeedDigits) return "must be " + range;
  for (char c : text) {
    // Digits alone are allowed, so a sign, a space or an exponent is refused rather than skipped.
    if (c < '0' || c > '9') return "must be " + range;
  }
  // "0" itself is a seed, but "007" is refused, so a seed has just one spelling.
  if (text.size() > 1 && text[0] == '0') return "must be " + range + ", without a leading 0";
  std::uint64_t v = 0;
  for (char c : text) v = v * 10 + static_cast<std::uint64_t>(c - '0');  // 16 digits fit
  // Still needed after the count of digits: 9999999999999999 has 16 of them and is above 2^53,
  // which is 9007199254740992.
  if (v > kMaxSeed) return "must be " + range;
  *seed = v;
  return "";
}

}  // namespace dogpop_cli
