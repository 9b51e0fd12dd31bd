// Simulated cases and fit outcomes as plain text, so that programs in other
// languages (the scipy fits) work on exactly the same cases and one report
// reads every minimiser's outcomes.
#pragma once

#include <cstdio>
#include <vector>

#include "field_data_simulator.h"
#include "fit_runners.h"

namespace dogpop_bench {

// One line a case: case_index n ibound isurv same_dogs_out compound_share
// truth(6) iuser(100) user(100) bl(n) bu(n) xc(n) kind, doubles to 17
// digits.
bool write_case_file(const char* path, std::uint64_t seed, const std::vector<FieldCase>& cases);

// Tab-separated outcomes, one line a fit, under the header
// method case n status evaluations f reported_f seconds inside_bounds.
void write_outcome_header(std::FILE* out);
void write_outcome(std::FILE* out, const char* method, const FieldCase& c, const FitOutcome& o);

}  // namespace dogpop_bench
