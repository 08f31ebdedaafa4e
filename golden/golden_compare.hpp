#pragma once
// What the golden workflow does with a comparison before the suite checks
// it. With JUX_BLESS a comparison that would fail writes the actual value
// into the golden file instead, which settles it; with JUX_ACTUAL_DIR or
// JUX_REVIEW a differing actual value is kept; with JUX_DIFF a failed output
// comparison is explained by a line diff.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "golden/golden_files.hpp"
#include "golden/golden_run.hpp"
#include "platform/process/command.hpp"
#include "runner/core/text_marks.hpp"

namespace golden {

// Why a golden file could not be blessed: the test's failure message.
struct BlessFailure {
  std::string message;
};

// How one golden file is judged, and what bless writes in its place: the
// actual value as it reads in a golden, which may depend on the golden it
// replaces (null when that is missing, unreadable or past `limit`). Review
// and actual outputs take the same bytes. Only as much of the golden is
// read as `limit` allows.
struct GoldenCheck {
  std::function<bool(std::string_view golden)> matches;
  std::function<std::string(const std::string* old_golden)> rewrite;
  GoldenLimit limit;
};

// True when the comparison of the golden file at `path` (noted as read by
// the caller), for a value that the run `out` gave, is settled by bless;
// `golden_case` names it in review, `exit_code` says it holds an exit code.
base::Result<bool, BlessFailure> settle_golden(GoldenRun& run, const platform::CapturedRun& out,
                                               std::string_view golden_case, const std::filesystem::path& path,
                                               bool exit_code, const GoldenCheck& check);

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
// The line diff of the golden at `path`, holding `expected`, against `actual`.
Explanation line_diff(const std::filesystem::path& path, std::string_view expected, std::string_view actual);
// With JUX_DIFF, when `actual` differs from `expected`, the golden's content.
std::optional<Explanation> explain_stdout(const GoldenRun& run, std::string_view golden_case,
                                          std::string_view expected, std::string_view actual);

}  // namespace golden
