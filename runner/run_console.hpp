#pragma once
// One run on the console: report writer, log file, tally, timing, summary.

#include <span>

#include "base/result.hpp"
#include "runner/core/options.hpp"
#include "runner/core/run_failure.hpp"
#include "runner/core/run_hooks.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/execution/execution.hpp"

namespace runner {
// Whether no test failed. `settings.threads` also chooses the report's
// one-at-a-time form.
base::Result<bool, RunFailure> run_console(const RunOptions& options, std::span<const TestEntry> table,
                                           const ExecutionSettings& settings, const RunHooks& hooks = {});
}  // namespace runner
