#include "dogpop_runs/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace dogpop_runs {

int default_jobs() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

void run_tasks(size_t count, int jobs, const std::function<void(size_t)>& task,
               const std::function<void()>& finished, const volatile int* stop) {
  if (jobs <= 0) jobs = default_jobs();
  jobs = static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs), count));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) {
      if (stop && *stop) return;
      task(i);
      if (finished) finished();
    }
  };
  if (jobs <= 1) {
    work();
    return;
  }
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
}

}  // namespace dogpop_runs
