#include "golden/golden_compare.hpp"

#include <filesystem>
#include <string>

#include "golden/actual_outputs.hpp"
#include "golden/blessed_files.hpp"
#include "golden/golden_files.hpp"
#include "golden/golden_write.hpp"
#include "golden/review.hpp"
#include "golden/tool_command.hpp"
#include "platform/files/file_io.hpp"
#include "platform/process/crash_status.hpp"
#include "runner/runner.hpp"
#include "text/debug_form.hpp"
#include "text/diff_marks.hpp"
#include "text/line_diff.hpp"

namespace golden {
namespace {

base::Failed<BlessFailure> write_failure(const std::filesystem::path& path, std::string_view why) {
  return {BlessFailure{write_failure_text(path, why)}};
}

// Blesses the golden when it is missing or says no to the actual value,
// and names it in the test's output. False when it cannot be read for
// another reason, which the plain comparison then reports.
base::Result<bool, BlessFailure> blessed(GoldenRun& run, const std::filesystem::path& path, const GoldenCheck& check) {
  // Looked at before it is read: reading a FIFO or a device could wait or run for ever.
  auto golden = golden_target(path, run.suite().golden_dir);
  if (!golden) return write_failure(path, golden.error());
  const std::filesystem::path& target = golden.value();
  auto bytes = read_golden(target, check.limit);
  // One past its limit cannot match, and is replaced unread.
  if (!bytes && bytes.error().kind() != platform::IoErrorKind::NotFound && !past_limit(bytes.error())) return false;
  if (bytes && check.matches(bytes.value())) return true;
  if (auto written = platform::replace_file(target, check.rewrite(bytes ? &bytes.value() : nullptr)); !written) {
    return write_failure(path, written.error().display());
  }
  record_blessed_file(run, text::display_path(path));
  return true;
}

// With JUX_ACTUAL_DIR or JUX_REVIEW: a golden file that is missing,
// unreadable or says no to the actual value leaves it in that folder and
// for review; one that matches takes back what an earlier try of the test
// left for review.
void note_comparison(GoldenRun& run, std::string_view golden_case, const std::filesystem::path& path, bool exit_code,
                     const GoldenCheck& check) {
  const bool review = run.settings().review;
  if (!run.settings().actual_dir && !review) return;
  auto bytes = read_golden(path, check.limit);
  if (bytes && check.matches(bytes.value())) {
    if (review) run.drop_from_review(path);
    return;
  }
  std::string actual = check.rewrite(bytes ? &bytes.value() : nullptr);
  keep_actual(run, path, actual);
  if (review) run.note_for_review({std::string(golden_case), path, exit_code, std::move(actual)});
}

// The changed characters of the diff's lines, for a colour terminal.
runner::TextMarks diff_marks(std::string_view diff) {
  runner::TextMarks marks;
  for (const text::DiffMark& mark : text::diff_marks(diff)) marks.push_back({mark.offset, mark.length, mark.added});
  return marks;
}

}  // namespace

// Bless, or else the notes of actual outputs and review: true when bless
// settled it. Only a run that ended by itself, in a run of the suite that is
// not being taken down, is a source for them: what a crash, an interruption
// or the end of the run left is compared, never written.
base::Result<bool, BlessFailure> settle_golden(GoldenRun& run, const platform::CapturedRun& out,
                                               std::string_view golden_case, const std::filesystem::path& path,
                                               bool exit_code, const GoldenCheck& check) {
  if (runner::run_ending()) return false;
  if (const auto crash = platform::crash_description(out.status)) {
    if (!run.settings().bless) return false;
    auto golden = read_golden(path, check.limit);
    if (golden && check.matches(golden.value())) return false;  // a crash written down by hand compares as it is
    return base::Failed<BlessFailure>{{"Failed to bless " + text::display_path(path) + ": the tool ended by " +
                                       *crash + ", and a crash is never blessed; nothing was written"}};
  }
  if (run.settings().bless) {
    auto done = blessed(run, path, check);
    if (!done || done.value()) return done;
  }
  note_comparison(run, golden_case, path, exit_code, check);
  return false;
}

base::Result<bool, BlessFailure> settle_exit_code(GoldenRun& run, std::string_view golden_case,
                                                  const platform::CapturedRun& out) {
  const std::filesystem::path path = run.golden_file(golden_case, ".exitcode");
  const std::int32_t actual = exit_code(out);
  const std::string actual_bytes = std::to_string(actual) + "\n";
  return settle_golden(run, out, golden_case, path, true,
                       {[&](std::string_view bytes) { return holds_exit_code(bytes, actual); },
                        [&](const std::string*) { return actual_bytes; }, exit_code_limit()});
}

base::Result<bool, BlessFailure> settle_stdout(GoldenRun& run, std::string_view golden_case,
                                               const platform::CapturedRun& out) {
  const std::filesystem::path path = run.golden_file(golden_case, ".stdout");
  const std::string_view actual = out.stdout_bytes.view();
  return settle_golden(run, out, golden_case, path, false,
                       {[&](std::string_view bytes) { return bytes == actual; },
                        [&](const std::string*) { return std::string(actual); }, output_limit(actual.size())});
}

std::optional<Explanation> explain_stdout(const GoldenRun& run, std::string_view golden_case,
                                          std::string_view expected, std::string_view actual) {
  if (!run.settings().diff || actual == expected) return std::nullopt;
  return line_diff(run.suite().golden_dir / (std::string(golden_case) + ".stdout"), expected, actual);
}

Explanation line_diff(const std::filesystem::path& path, std::string_view expected, std::string_view actual) {
  std::string diff = text::unified_diff(expected, actual, text::display_path(path), "actual");
  runner::TextMarks marks = diff_marks(diff);
  return Explanation{std::move(diff), std::move(marks)};
}

}  // namespace golden
