#pragma once
// The report a failure writes: into the current thread's capture buffer, or
// to standard error when it has none.

#include <string_view>

#include "runner/core/test_failure.hpp"

namespace runner {

// "\nthread '<name>' (<id>) panicked at <file>:<line>:<col>:\n<message>\n",
// then the backtrace hint (once per process) or a stack trace.
void write_abort_report(const SourceLocation& where, std::string_view message);

}  // namespace runner
