#pragma once
// What the golden workflow does with a comparison before the suite checks
// it. With JUX_BLESS a comparison that would fail writes the actual value
// into the golden file instead, which settles it; with JUX_ACTUAL_DIR or
// JUX_REVIEW a differing actual value is kept; with JUX_DIFF a failed output
// comparison is explained by a line diff.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "golden/golden_run.hpp"
#include "platform/process/command.hpp"
#include "runner/core/text_marks.hpp"

namespace golden {

// Why a golden file could not be blessed: the test's failure message.
struct BlessFailure {
  std::string message;
};

// True when the comparison of the exit code of `out` with <case>.exitcode is
// settled: bless wrote the golden, or found it already holding that code.
// A crashed run is never blessed: with bless on, that fails unless the
// golden already holds what it gave.
base::Result<bool, BlessFailure> settle_exit_code(GoldenRun& run, std::string_view golden_case,
                                                  const platform::CapturedRun& out);
// The same for the standard output of `out` against <case>.stdout, byte for byte.
base::Result<bool, BlessFailure> settle_stdout(GoldenRun& run, std::string_view golden_case,
                                               const platform::CapturedRun& out);

// The line diff shown after a failed output comparison, with the changed
// characters a colour terminal highlights.
struct Explanation {
  std::string text;
  runner::TextMarks marks;
};
// With JUX_DIFF, when `actual` differs from `expected`, the golden's content.
std::optional<Explanation> explain_stdout(const GoldenRun& run, std::string_view golden_case,
                                          std::string_view expected, std::string_view actual);

}  // namespace golden
