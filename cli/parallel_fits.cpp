#include "cli/parallel_fits.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace dogpop_cli {

int default_jobs() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

std::vector<ZoneResult> analyse_zones(const std::vector<ZoneData>& zones,
                                      const dogpop_settings& settings, int jobs) {
  std::vector<ZoneResult> results(zones.size());
  if (jobs <= 0) jobs = default_jobs();
  jobs = static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs), zones.size()));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < zones.size(); i = next++) {
      results[i] = analyse_zone(zones[i], settings);
    }
  };
  if (jobs <= 1) {
    work();
    return results;
  }
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  return results;
}

}  // namespace dogpop_cli
