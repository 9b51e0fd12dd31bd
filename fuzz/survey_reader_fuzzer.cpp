// Any bytes as a survey file, through the analysis layer's reader: either
// zones that passed every check, with UTF-8 names, or error lines; never
// both, never neither.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dogpop_analysis.h"
#include "dogpop_reports/printable_text.h"
#include "fuzz/fuzz_checks.h"

using dogpop_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dogpop_survey_file* file =
      dogpop_read_survey_text(reinterpret_cast<const char*>(data), size, "f.csv");
  require(file != nullptr, "a handle unless memory ran out");
  const size_t zones = dogpop_survey_zone_count(file);
  const size_t problems = dogpop_survey_problem_count(file);
  require((zones == 0) != (problems == 0), "zones or problems, not both, not neither");
  for (size_t i = 0; i < problems; ++i) {
    dogpop_file_problem p;
    require(dogpop_survey_problem_at(file, i, &p) == 0, "every problem counted is there");
    // A column from 1 (A) where one cell is at fault, 0 for the whole line.
    require(p.line >= 1 && p.column >= 0, "problems point at a line, and at a column if one");
    const std::string line = dogpop_cli::escape_control_characters(std::string(p.text, p.text_size));
    dogpop_fuzz::require_utf8(line, "error lines are UTF-8");
    require(line.find('\n') == std::string::npos, "one error is one line");
    const std::string at = "f.csv: line " + std::to_string(p.line);
    require(line.rfind(at + (p.column == 0 ? ":" : ", column "), 0) == 0,
            "lines name the file, the line and the column");
  }
  for (size_t i = 0; i < zones; ++i) {
    dogpop_survey_zone z;
    require(dogpop_survey_zone_at(file, i, &z) == 0, "every zone counted is there");
    const std::string name(z.name, z.name_size);
    dogpop_fuzz::require_utf8(name, "zone names are UTF-8");
    require(!name.empty(), "zones have names");
    const dogpop_zone& n = z.counts;
    require(n.surveys >= 0 && n.surveys <= DOGPOP_MAX_SURVEYS, "at most five street surveys");
    require(static_cast<long long>(n.smc) + n.smucv + n.smucuv <=
                static_cast<long long>(n.marked_confined) + n.marked_unconfined,
            "no more marked dogs seen than marked");
    for (int s = 0; s < n.surveys; ++s) {
      require(n.k[s] >= 0 && n.m[s] >= 0 && n.m[s] <= n.marked_unconfined,
              "street counts fit the marked unconfined dogs");
    }
    dogpop_problems found;
    require(dogpop_check_zone(&n, &found) == 0, "every zone passes the zone check");
  }
  dogpop_survey_file_free(file);
  return 0;
}
