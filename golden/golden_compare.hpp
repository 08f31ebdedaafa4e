#pragma once
// A captured run held against its golden files. With JUX_BLESS a comparison
// that would fail writes the actual value into the golden file instead; with
// JUX_DIFF a failed output comparison also shows a line diff.

#include <string_view>

#include "platform/process/process.hpp"
#include "runner/core/test_failure.hpp"

namespace golden {

// The run's exit code against <case>.exitcode ("exit code mismatch for <case>").
void check_exit_code(const platform::CapturedRun& run, std::string_view golden_case,
                     runner::SourceLocation loc = runner::SourceLocation::current());
// The run's standard output against <case>.stdout, byte for byte.
void check_stdout(const platform::CapturedRun& run, std::string_view golden_case,
                  runner::SourceLocation loc = runner::SourceLocation::current());

}  // namespace golden
