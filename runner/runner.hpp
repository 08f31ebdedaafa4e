#pragma once
// The runner's public interface: hand it the arguments and a test table.

#include <span>
#include <string>

#include "platform/this_process/program_args.hpp"  // the arguments to hand over, as the OS gives them
#include "runner/core/run_hooks.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/core/test_failure.hpp"
#include "runner/failure/body_failure.hpp"
#include "runner/failure/capture.hpp"

namespace runner {

// Parses the arguments (program name first), then shows help, lists, or runs
// the tests. Returns only for exit status 0; otherwise it ends the process
// with status 101. `hooks` add the suite's own steps to a console run.
void runner_entry(std::span<const std::string> args, std::span<const TestEntry> tests, const RunHooks& hooks = {});

}  // namespace runner
