#pragma once
// How many tests a run runs at once.

#include <cstddef>

#include "base/result.hpp"
#include "runner/core/env_snapshot.hpp"
#include "runner/core/options.hpp"
#include "runner/core/runner_stop.hpp"

namespace runner {
// The option, else the thread-count setting (a bad one stops the runner),
// else the logical processors available to this process, else 1.
base::Result<std::size_t, RunnerStop> effective_thread_count(const RunOptions& options, const EnvSnapshot& env);
}  // namespace runner
