#pragma once
// The runner's public interface: hand it the arguments and a test table.

#include <span>
#include <string>

#include "platform/this_process/program_args.hpp"  // the arguments to hand over, as the OS gives them
#include "runner/core/attachments.hpp"
#include "runner/core/run_hooks.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/core/test_failure.hpp"
#include "runner/failure/attach.hpp"
#include "runner/failure/body_failure.hpp"
#include "runner/failure/capture.hpp"

namespace runner {

// Parses the arguments (program name first), then shows help, lists, or runs
// the tests. Returns only for exit status 0; otherwise it ends the process
// with status 101. `hooks` add the suite's own steps to a console run.
void runner_entry(std::span<const std::string> args, std::span<const TestEntry> tests, const RunHooks& hooks = {});

// Whether the run has begun to end: every test finished, or the run stops
// early (an interruption, --fail-fast, a report that cannot be written).
// A body still running then runs on a run that is being taken down, whose
// tools may have been ended under it. Any thread.
bool run_ending();

}  // namespace runner
