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

int default_jobs();

}  // namespace dogpop_runs
