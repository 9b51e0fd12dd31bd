#include "simulated_zones.h"

#include "dogpop_run_setup/survey_input.h"
#include "dogpop.h"

namespace dogpop_bench {
namespace {

std::string row_of(const dogpop_cli::SurveyFileZone& zone) {
  std::string row = zone.name;
  const dogpop_zone& z = zone.counts;
  for (int v : {z.marked_confined, z.marked_unconfined, z.smc, z.smucv, z.smucuv, z.sumc, z.sumucv,
                z.sumucuv}) {
    row += "," + std::to_string(v);
  }
  for (int s = 0; s < dogpop_cli::kMaxSurveys; ++s) {
    row += s < z.surveys ? "," + std::to_string(z.k[s]) + "," + std::to_string(z.m[s]) : ",,";
  }
  return row + "\n";
}

const char* const kHeader =
    "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,"
    "k1,m1,k2,m2,k3,m3,k4,m4,k5,m5\n";

}  // namespace

std::vector<SimulatedZone> simulate_zones(std::uint64_t seed, int count,
                                          const SimulationOptions& options, int* skipped) {
  std::vector<SimulatedZone> out;
  *skipped = 0;
  for (int index = 0; static_cast<int>(out.size()) < count; ++index) {
    SimulatedZone s;
    s.truth = simulate_field_case(seed, index, options);
    const FieldCase& c = s.truth;
    s.zone.name = "zone " + std::to_string(index + 1);
    dogpop_zone& z = s.zone.counts;
    const int* d = c.iuser + DOGPOP_FIRST_DATA_POSITION - 1;
    z.marked_confined = d[0];
    z.marked_unconfined = d[1];
    z.smc = d[2], z.smucv = d[3], z.smucuv = d[4], z.sumc = d[5], z.sumucv = d[6], z.sumucuv = d[7];
    z.surveys = d[8];
    for (int i = 0; i < z.surveys; ++i) {
      z.k[i] = d[9 + i];
      z.m[i] = d[9 + z.surveys + i];
    }
    // Through the command's own reader, so only files it accepts are measured.
    const dogpop_cli::SurveyInput check =
        dogpop_cli::read_survey_text(kHeader + row_of(s.zone), "simulated.csv");
    if (!check.problems.empty()) {
      ++*skipped;
      continue;
    }
    s.zone.line = static_cast<int>(out.size()) + 2;
    out.push_back(s);
  }
  return out;
}

std::string survey_file_text(const std::vector<SimulatedZone>& zones) {
  std::string text = kHeader;
  for (const SimulatedZone& s : zones) text += row_of(s.zone);
  return text;
}

}  // namespace dogpop_bench
