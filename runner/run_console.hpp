#pragma once
// One run on the console: report writer, log file, tally, timing, summary.

#include <span>

#include "platform/io_error.hpp"
#include "runner/execution/execution.hpp"
#include "runner/core/options.hpp"
#include "runner/core/test_entry.hpp"

namespace runner {
// Whether no test failed, or the I/O error that ended the run.
platform::Result<bool> run_console(const RunOptions& options, std::span<const TestEntry> table,
                                   const ExecutionSettings& settings = {});
}  // namespace runner
