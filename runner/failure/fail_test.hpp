#pragma once
// How a test body fails: the abort report into the test's output, then the
// body ends.

#include <string>
#include <string_view>

#include "runner/core/test_failure.hpp"

namespace runner {

// Writes the abort report for `message` at `where` (the failing thread's
// name, the place, the message and the backtrace note), then `after_report`
// to standard error as it is, and ends the body by throwing TestFailure, which
// only the runner catches. Call it on the body's thread or one it started.
[[noreturn]] void fail_test(std::string message, SourceLocation where = SourceLocation::current(),
                            std::string_view after_report = {});

}  // namespace runner
