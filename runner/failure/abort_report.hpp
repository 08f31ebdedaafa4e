#pragma once
// The report a failure writes: into the current thread's capture buffer, or
// to standard error when it has none.

#include <string_view>

#include "runner/core/test_failure.hpp"

namespace runner {

// "\nthread '<name>' (<id>) panicked at <file>:<line>:<col>:\n<message>\n",
// then the backtrace hint (once per process) or a stack trace.
void write_abort_report(const SourceLocation& where, std::string_view message);

// A stop of the runner itself (bad setting, thread refused, ...): the abort
// report goes to standard error, then the process ends with status 101.
[[noreturn]] void stop_runner(std::string_view message,
                              SourceLocation where = SourceLocation::current());

}  // namespace runner
