#pragma once
// The golden suite's settings read from the environment.

#include "base/result.hpp"
#include "runner/core/golden_settings.hpp"
#include "runner/core/runner_stop.hpp"

namespace runner {
// A bad value stops the runner.
base::Result<GoldenSettings, RunnerStop> read_golden_settings();
}  // namespace runner
