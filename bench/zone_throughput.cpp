// Zones per second of `dogpop fit` with full intervals on a file of
// simulated zones, with one job and with all, and where the time goes: the
// objective itself, the minimiser's own work, and the host around them.
//
//   dogpop_zone_throughput [ZONES [SEED]]     (default 10000 zones, seed 1)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "dogpop_run_setup/parallel_fits.h"
#include "dogpop.h"
#include "simulated_zones.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The cost of one FUNCT1 evaluation on these zones' blocks, in nanoseconds.
double objective_cost_ns(const std::vector<dogpop_bench::SimulatedZone>& zones) {
  const int sample = std::min<int>(static_cast<int>(zones.size()), 2000), repeats = 200;
  double sink = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int z = 0; z < sample; ++z) {
    dogpop_bench::FieldCase c = zones[z].truth;
    for (int r = 0; r < repeats; ++r) {
      c.iuser[99] = 19;
      double fc = 0;
      FUNCT1(&c.n, c.xc, &fc, c.iuser, c.user);
      sink += fc;
    }
  }
  const double ns = 1e9 * seconds_since(t0) / (static_cast<double>(sample) * repeats);
  if (sink == 12345.0) std::printf(" ");  // keeps the calls
  return ns;
}

struct Run {
  double seconds;
  dogpop_minimiser_usage usage;
};

Run run_fit(const std::string& input, const std::string& output, int jobs) {
  const std::string jobs_text = std::to_string(jobs);
  std::vector<std::string> args = {"dogpop", "fit", input, "--json", "--output", output,
                                   "--jobs", jobs_text};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  dogpop_minimiser_usage before;
  dogpop_usage(&before);
  const auto t0 = std::chrono::steady_clock::now();
  const int status = dogpop_cli::run_command_line(static_cast<int>(argv.size()), argv.data());
  Run r{seconds_since(t0), {}};
  dogpop_usage(&r.usage);
  r.usage.nanoseconds -= before.nanoseconds;
  r.usage.evaluations -= before.evaluations;
  r.usage.calls -= before.calls;
  if (status != 0) std::printf("note: dogpop fit exited with status %d\n", status);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  int skipped = 0;
  const auto zones = dogpop_bench::simulate_zones(seed, count, {}, &skipped);
  const std::string input = "/tmp/dogpop_zone_throughput_" + std::to_string(seed) + ".csv";
  const std::string output = "/tmp/dogpop_zone_throughput_" + std::to_string(seed) + ".json";
  std::ofstream(input, std::ios::binary) << dogpop_bench::survey_file_text(zones);
  std::printf("%d simulated zones (seed %llu; %d cases a survey file cannot hold skipped)\n",
              count, static_cast<unsigned long long>(seed), skipped);

  const int all = dogpop_runs::default_jobs();
  const Run one = run_fit(input, output, 1);
  const Run many = run_fit(input, output, all);
  const double cost = objective_cost_ns(zones);

  const double objective_s = one.usage.evaluations * cost * 1e-9;
  const double minimiser_s = one.usage.nanoseconds * 1e-9 - objective_s;
  const double host_s = one.seconds - one.usage.nanoseconds * 1e-9;
  std::printf("1 job:   %8.1f zones/s  (%.2f s)\n", count / one.seconds, one.seconds);
  std::printf("%d jobs: %8.1f zones/s  (%.2f s, %.2f times one job)\n", all, count / many.seconds,
              many.seconds, one.seconds / many.seconds);
  std::printf("evaluations: %.0f per zone in %.1f minimiser calls; %.1f ns each\n",
              static_cast<double>(one.usage.evaluations) / count,
              static_cast<double>(one.usage.calls) / count, cost);
  std::printf("time, 1 job: objective %.1f%%, minimiser's own work %.1f%%, host %.1f%%\n",
              100 * objective_s / one.seconds, 100 * minimiser_s / one.seconds,
              100 * host_s / one.seconds);
  std::printf("RATIO host / objective = %.3f (goal 1)\n", host_s / objective_s);
  std::remove(input.c_str());
  std::remove(output.c_str());
  return 0;
}
