#pragma once
// One run on the console: report writer, log file, tally, timing, summary.

#include <span>
#include <variant>

#include "base/result.hpp"
#include "platform/io_error.hpp"
#include "runner/core/options.hpp"
#include "runner/core/runner_stop.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/execution/execution.hpp"

namespace runner {
// What ends a console run early: a write error of the reports, or a stop.
using RunFailure = std::variant<platform::IoError, RunnerStop>;

// Whether no test failed. `settings.threads` also chooses the report's
// one-at-a-time form.
base::Result<bool, RunFailure> run_console(const RunOptions& options, std::span<const TestEntry> table,
                                           const ExecutionSettings& settings);
}  // namespace runner
