// Runs the registered benchmarks and prints, for each pair named, the ratio
// of a routine's time to the time of its floor measured in the same run.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dogpop_bench {

struct Ratio {
  std::string routine;  // benchmark name of the routine
  std::string floor;    // benchmark name of what it cannot go below
  double goal;          // the ratio it should stay within (0: none)
};

// Call from main: runs everything and prints "RATIO routine / floor = r (goal g)".
int run_with_ratios(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace dogpop_bench
