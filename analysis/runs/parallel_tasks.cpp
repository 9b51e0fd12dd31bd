/*
 * Shares numbered tasks over threads in two ways. The plain one lets threads claim indexes from an
 * atomic counter until none are left, and joins them before returning. The ordered one keeps its
 * counters and slot flags under one mutex with one condition variable: workers wait for room in a
 * window of slots, and the calling thread delivers finished results in index order, which makes
 * that room.
 */
#include "dogpop_runs/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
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
  // The atomic increment gives an index to one thread alone; at the end the counter runs past
  // count, which the loop test absorbs.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) {
      if (stop && *stop) return;
      task(i);
      if (finished) finished();
    }
  };
  // One job, or a count of 0, runs on the calling thread without creating a thread.
  if (jobs <= 1) {
    work();
    return;
  }
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
}

void run_in_order(size_t count, int jobs, size_t window,
                  const std::function<void(size_t, size_t)>& task,
                  const std::function<bool(size_t, size_t)>& deliver,
                  const std::function<void()>& finished, const std::function<bool()>& stopped,
                  const std::function<bool(size_t, size_t)>& begin) {
  if (count == 0) return;
  if (jobs <= 0) jobs = default_jobs();
  jobs = static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs), count));
  window = std::max<size_t>(window, static_cast<size_t>(jobs));
  std::mutex m;
  std::condition_variable changed;
  size_t next = 0;       // the next task to start
  size_t delivered = 0;  // tasks handed over
  bool ended = false;    // stopped, or deliver said so
  std::vector<char> done(window, 0);
  auto work = [&] {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      // With window 4 and tasks 0 and 1 delivered, tasks up to 5 may start; task 6 would overwrite
      // slot 2, still held by task 2.
      changed.wait(lock, [&] { return ended || next >= count || next < delivered + window; });
      if (ended || next >= count) return;
      if (stopped && stopped()) {
        ended = true;
        changed.notify_all();
        return;
      }
      const size_t i = next++;
      // Called with the lock held, which is what keeps begin to one task at a time in index order.
      if (begin && !begin(i, i % window)) {
        ended = true;
        changed.notify_all();
        return;
      }
      lock.unlock();
      task(i, i % window);
      if (finished) finished();
      lock.lock();
      done[i % window] = 1;
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(work);
  {
    std::unique_lock<std::mutex> lock(m);
    while (delivered < count) {
      changed.wait(lock, [&] { return ended || done[delivered % window]; });
      if (!done[delivered % window]) break;  // ended with the next one never started
      const size_t slot = delivered % window;
      // Workers can go on while deliver runs. The slot is not reused meanwhile, because delivered
      // has not moved yet.
      lock.unlock();
      const bool go_on = deliver(delivered, slot);
      lock.lock();
      done[slot] = 0;
      ++delivered;
      if (!go_on) ended = true;
      changed.notify_all();
      if (ended) break;
    }
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace dogpop_runs
