// Independent tasks numbered 0..count-1 shared out over threads. Each task
// writes only its own result slot, so what comes out does not depend on the
// number of jobs or on which thread ran what.
#pragma once

#include <cstddef>
#include <functional>

namespace dogpop_runs {

// jobs <= 0 means one job per hardware thread. `finished`, when given, is
// called on the task's thread once per finished task. Once *stop (when
// given) is nonzero, no further task starts.
void run_tasks(size_t count, int jobs, const std::function<void(size_t)>& task,
               const std::function<void()>& finished = {}, const volatile int* stop = nullptr);

// Tasks 0..count-1 on `jobs` threads (<= 0: one per hardware thread), each
// result handed to `deliver` on the calling thread in index order as soon as
// it and every task before it are done. At most `window` tasks (at least
// one per job) are started and not yet delivered, so results kept in
// `window` slots (task i's in slot i % window) are all a run holds however
// many tasks it has. task(index, slot) runs on a worker; `finished` (when
// given) after each, on the worker. Once `stopped` (when given) says so, no
// further task starts and nothing more is delivered; deliver returning false
// stops the run too. `begin` (when given) is called for each task before
// it runs, one at a time in index order: for reading a task's input from a
// stream; its returning false stops the run as `stopped` does.
void run_in_order(size_t count, int jobs, size_t window,
                  const std::function<void(size_t index, size_t slot)>& task,
                  const std::function<bool(size_t index, size_t slot)>& deliver,
                  const std::function<void()>& finished = {},
                  const std::function<bool()>& stopped = {},
                  const std::function<bool(size_t index, size_t slot)>& begin = {});

int default_jobs();

}  // namespace dogpop_runs
