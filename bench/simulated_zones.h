// Simulated zones for the dogpop command's measurements: the field data of
// the seeded simulator, as rows of a survey file and as validated zones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dogpop_run_setup/survey_zone.h"
#include "field_data_simulator.h"

namespace dogpop_bench {

struct SimulatedZone {
  dogpop_cli::SurveyFileZone zone;
  FieldCase truth;  // the case it came from: true values and all
};

// `count` zones of the series `seed`, each passing the command's own checks
// (the few cases a survey file could not hold are skipped; *skipped counts them).
std::vector<SimulatedZone> simulate_zones(std::uint64_t seed, int count,
                                          const SimulationOptions& options, int* skipped);

// The zones as a survey file's text.
std::string survey_file_text(const std::vector<SimulatedZone>& zones);

}  // namespace dogpop_bench
