#pragma once
// How a test body fails: the abort report into the test's output, then the
// body ends.

#include <string>
#include <string_view>

#include "runner/core/test_failure.hpp"
#include "runner/core/text_marks.hpp"

namespace runner {

// Writes the abort report for `message` at `where` (the failing thread's
// name, the place, the message and the backtrace note), then `after_report`
// to standard error as it is, and ends the body by throwing TestFailure, which
// only the runner catches. Call it on the body's thread or one it started.
// `marks` (offsets within `after_report`) go with it into a capture buffer.
[[noreturn]] void fail_test(std::string message, SourceLocation where = SourceLocation::current(),
                            std::string_view after_report = {}, const TextMarks& marks = {});

}  // namespace runner
