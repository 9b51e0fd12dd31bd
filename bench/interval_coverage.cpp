// Do the 95% profile intervals of `dogpop fit` hold the truth 95% of the
// time? Fits simulated zones whose true values are known, two ways: under
// the model's own assumption (every survey day each unconfined dog is out
// anew with chance UOV) and with the same dogs out on every survey day.
//
//   dogpop_interval_coverage [ZONES [SEED]]     (default 1000 zones, seed 2)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dogpop_run_setup/parallel_fits.h"
#include "simulated_zones.h"

namespace {

using dogpop_cli::EndState;
using dogpop_cli::ZoneResult;

enum Quantity { kTdogQ, kSdogQ, kTotalQ, kCoverageQ, kQuantities };
const char* const kLabels[] = {"TDOG", "SDOG", "total dogs", "coverage of all dogs"};

struct Tally {
  int fitted = 0, held = 0;
  int open_end = 0;  // intervals with an end on a bound
  std::vector<double> relative_errors;
  void add(bool holds, double estimate, double truth, bool open) {
    ++fitted;
    held += holds ? 1 : 0;
    open_end += open ? 1 : 0;
    relative_errors.push_back(std::fabs(estimate - truth) / truth);
  }
  double share() const { return fitted ? static_cast<double>(held) / fitted : 0; }
  double error() const { return fitted ? std::sqrt(share() * (1 - share()) / fitted) : 0; }
  double median_error() {
    if (relative_errors.empty()) return 0;
    std::sort(relative_errors.begin(), relative_errors.end());
    return relative_errors[relative_errors.size() / 2];
  }
};

void study(const char* title, double same_dogs_share, int count, std::uint64_t seed) {
  dogpop_bench::SimulationOptions options;
  options.same_dogs_out_share = same_dogs_share;
  options.no_street_survey_share = 0.0;  // SDOG needs street surveys
  int skipped = 0;
  const auto sims = dogpop_bench::simulate_zones(seed, count, options, &skipped);
  std::vector<dogpop_cli::SurveyFileZone> zones;
  for (const auto& s : sims) zones.push_back(s.zone);
  dogpop_settings settings;
  dogpop_default_settings(&settings);
  const std::vector<ZoneResult> results = dogpop_cli::analyse_zones(zones, settings, 0);

  Tally all[kQuantities];
  Tally by_surveys[6][kQuantities];
  Tally parameters[dogpop_cli::kParameterCount];
  // Bins of the expected marked count per street survey, PSEEN * UOV * marked
  // unconfined dogs: where the normal approximation of a count is poor.
  const double bin_edges[] = {0, 2, 5, 10, 20, 1e300};
  Tally by_marked_seen[5][kQuantities];
  int sdog_truth_above = 0, sdog_truth_below = 0;
  // CM against the share of this zone's marked dogs that are confined, which
  // is what the compound survey samples (the simulator draws that share
  // around CM once per zone).
  Tally cm_realized;
  int not_converged = 0, undetermined = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    const ZoneResult& r = results[i];
    if (!r.converged) {
      ++not_converged;
      continue;
    }
    const double* truth = sims[i].truth.truth;
    const double marked = (sims[i].zone.counts.marked_confined + sims[i].zone.counts.marked_unconfined);
    const double want[kQuantities] = {truth[0], truth[1], truth[0] + truth[1],
                                      100.0 * marked / (truth[0] + truth[1])};
    const dogpop_cli::ParameterResult& t = r.parameter[dogpop_cli::kTdog];
    const dogpop_cli::ParameterResult& s = r.parameter[dogpop_cli::kSdog];
    const dogpop_cli::DerivedResult& total = r.derived[dogpop_cli::kTotalDogs];
    const dogpop_cli::DerivedResult& cov = r.derived[dogpop_cli::kCoverageAll];
    if (!t.interval || !s.interval || !total.interval || !cov.interval) {
      ++undetermined;  // the command reports SDOG as not determined and gives no interval
      continue;
    }
    const double estimate[kQuantities] = {t.value, s.value, *total.value, *cov.value};
    const dogpop_cli::Interval* in[kQuantities] = {&*t.interval, &*s.interval, &*total.interval,
                                                   &*cov.interval};
    for (int q = 0; q < kQuantities; ++q) {
      const bool holds = in[q]->lower <= want[q] && want[q] <= in[q]->upper;
      const bool open = in[q]->lower_end == EndState::kAtBound || in[q]->upper_end == EndState::kAtBound;
      all[q].add(holds, estimate[q], want[q], open);
      by_surveys[sims[i].zone.counts.surveys][q].add(holds, estimate[q], want[q], open);
      const double expm = truth[5] / 100 * truth[4] / 100 * sims[i].zone.counts.marked_unconfined;
      int bin = 0;
      while (expm >= bin_edges[bin + 1]) ++bin;
      by_marked_seen[bin][q].add(holds, estimate[q], want[q], open);
    }
    if (want[kSdogQ] > in[kSdogQ]->upper) ++sdog_truth_above;
    if (want[kSdogQ] < in[kSdogQ]->lower) ++sdog_truth_below;
    if (const auto& cm = r.parameter[dogpop_cli::kCm]; cm.interval) {
      const double realized = 100.0 * sims[i].zone.counts.marked_confined / marked;
      cm_realized.add(cm.interval->lower <= realized && realized <= cm.interval->upper, cm.value,
                      realized, false);
    }
    for (int p = 0; p < dogpop_cli::kParameterCount; ++p) {
      const dogpop_cli::ParameterResult& pr = r.parameter[p];
      if (!pr.interval) continue;
      parameters[p].add(pr.interval->lower <= truth[p] && truth[p] <= pr.interval->upper,
                        pr.value, truth[p], pr.interval->lower_end == EndState::kAtBound ||
                            pr.interval->upper_end == EndState::kAtBound);
    }
  }
  std::printf("\n%s: %d zones (seed %llu, %d unusable cases skipped, %d fits not converged, "
              "%d with SDOG not determined)\n",
              title, count, static_cast<unsigned long long>(seed), skipped, not_converged,
              undetermined);
  std::printf("  %-22s %18s %22s %12s\n", "quantity", "share holding truth", "median rel. error",
              "open ends");
  for (int q = 0; q < kQuantities; ++q) {
    std::printf("  %-22s   %5.1f%% +- %4.1f %17.1f%% %11.1f%%\n", kLabels[q], 100 * all[q].share(),
                100 * all[q].error(), 100 * all[q].median_error(),
                100.0 * all[q].open_end / std::max(1, all[q].fitted));
  }
  std::printf("  by number of street surveys (share holding truth, zones):\n");
  for (int n = 1; n <= 5; ++n) {
    std::printf("    %d survey%s:", n, n == 1 ? " " : "s");
    for (int q = 0; q < kQuantities; ++q) {
      std::printf("  %s %5.1f%%", kLabels[q], 100 * by_surveys[n][q].share());
    }
    std::printf("  (%d zones)\n", by_surveys[n][0].fitted);
  }
  std::printf("  by expected marked dogs seen per street survey (share holding truth, zones):\n");
  for (int b = 0; b < 5; ++b) {
    std::printf("    %4.0f to %-4.0f:", bin_edges[b], std::min(bin_edges[b + 1], 999.0));
    for (int q = 0; q < kQuantities; ++q) {
      std::printf("  %s %5.1f%%", kLabels[q], 100 * by_marked_seen[b][q].share());
    }
    std::printf("  (%d zones)\n", by_marked_seen[b][0].fitted);
  }
  std::printf("  every parameter:");
  for (int p = 0; p < dogpop_cli::kParameterCount; ++p) {
    std::printf("  %s %5.1f%%", dogpop_cli::parameter_name(p), 100 * parameters[p].share());
  }
  std::printf("\n  CM against the zone's own share of confined marked dogs: %5.1f%% +- %.1f",
              100 * cm_realized.share(), 100 * cm_realized.error());
  std::printf("\n  SDOG misses: truth above the interval %d, below it %d\n", sdog_truth_above,
              sdog_truth_below);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2;
  study("Model's assumption: unconfined dogs out anew each survey day", 0.0, count, seed);
  study("Same dogs out on every survey day", 1.0, count, seed);
  return 0;
}
