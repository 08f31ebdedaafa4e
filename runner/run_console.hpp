#pragma once
// One run on the console: report writer, log file, tally, timing, summary.

#include <span>

#include "base/result.hpp"
#include "runner/core/env_snapshot.hpp"
#include "runner/core/options.hpp"
#include "runner/core/run_failure.hpp"
#include "runner/core/run_hooks.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/execution/execution.hpp"

namespace runner {
// Whether no test failed. `settings.threads` also chooses the report's
// one-at-a-time form; `env` goes to the suite's step before the run.
base::Result<bool, RunFailure> run_console(const RunOptions& options, std::span<const TestEntry> table,
                                           const ExecutionSettings& settings, const EnvSnapshot& env,
                                           const RunHooks& hooks = {});
}  // namespace runner
