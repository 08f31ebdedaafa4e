#pragma once
// How a test body fails: the abort report into the test's output, then the
// body ends.

#include <string>
#include <string_view>

#include "runner/core/made_message.hpp"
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

// The same for a message made in place in the test's capture buffer, so that
// it is held once (without a buffer, it is made once and written as above);
// when even that room cannot be had, the test fails with its `too_large`.
[[noreturn]] void fail_test(const MadeMessage& message, SourceLocation where = SourceLocation::current(),
                            std::string_view after_report = {}, const TextMarks& marks = {});

}  // namespace runner
