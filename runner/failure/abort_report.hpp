#pragma once
// The report a failure writes: into the current thread's capture buffer, or
// to standard error when it has none.

#include <cstddef>
#include <optional>
#include <string_view>

#include "runner/cli/env_settings.hpp"
#include "runner/core/made_message.hpp"
#include "runner/core/test_failure.hpp"

namespace runner {

// "\nthread '<name>' (<id>) panicked at <file>:<line>:<col>:\n<message>\n",
// then the backtrace hint (once per process) or a stack trace. A capture
// buffer makes room at once for the report and the `then` bytes that its
// caller writes after it. Throws std::bad_alloc, having written nothing,
// when that room cannot be had.
void write_abort_report(const SourceLocation& where, std::string_view message, std::size_t then = 0);

// The same with the message made in place in the thread's capture buffer,
// where it then stands (the span given). Without a capture buffer it writes
// nothing and gives nothing: the caller makes the message and writes it
// above. Throws std::bad_alloc, having written nothing, when the room for the
// report cannot be had.
std::optional<CapturedSpan> write_abort_report(const SourceLocation& where, const MadeMessage& message,
                                               std::size_t then = 0);

// Whether reports end with a stack trace (JUX_BACKTRACE), for the whole
// process: set once, as a run starts, before any thread that could fail.
// Until then there is none, only the hint.
void use_backtrace_style(env_settings::BacktraceStyle style);

// From now on abort reports wait for good instead of being written: for the
// end of a run, when the failures of tests whose tools it ends must not reach
// the console.
void silence_abort_reports();

}  // namespace runner
