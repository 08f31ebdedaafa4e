#include "golden/golden_compare.hpp"

#include <filesystem>
#include <string>

#include "golden/actual_outputs.hpp"
#include "golden/assertions.hpp"
#include "golden/blessed_files.hpp"
#include "golden/fixture_paths.hpp"
#include "golden/golden_files.hpp"
#include "golden/golden_write.hpp"
#include "golden/review.hpp"
#include "golden/settings.hpp"
#include "golden/tool_command.hpp"
#include "platform/files/file_io.hpp"
#include "text/debug_form.hpp"
#include "text/diff_marks.hpp"
#include "text/line_diff.hpp"

namespace golden {
namespace {

[[noreturn]] void write_failure(const std::filesystem::path& path, std::string_view why) {
  fail_test(write_failure_text(path, why));
}

// Blesses the golden when it is missing or `matches` says no to its bytes,
// and names it in the test's output. False when it cannot be read for
// another reason, which the plain comparison then reports.
template <class Matches>
bool blessed(const std::filesystem::path& path, std::string_view actual, Matches matches) {
  // Looked at before it is read: reading a FIFO or a device could wait or run for ever.
  auto golden = golden_target(path);
  if (!golden) write_failure(path, golden.error());
  const std::filesystem::path& target = golden.value();
  auto bytes = platform::read_file(target);
  if (!bytes && bytes.error().kind() != platform::IoErrorKind::NotFound) return false;
  if (bytes && matches(bytes.value())) return true;
  if (auto written = platform::replace_file(target, actual); !written) write_failure(path, written.error().display());
  record_blessed_file(text::display_path(path));
  return true;
}

// With JUX_ACTUAL_DIR or JUX_REVIEW: a golden file that is missing,
// unreadable or says no to `actual` leaves the actual bytes in that folder
// and for review; one that matches takes back what an earlier try of the
// test left for review.
template <class Matches>
void note_comparison(std::string_view golden_case, const std::filesystem::path& path, bool exit_code,
                     std::string_view actual, Matches matches) {
  const bool review = settings().review;
  if (!settings().actual_dir && !review) return;
  auto bytes = platform::read_file(path);
  if (bytes && matches(bytes.value())) {
    if (review) drop_from_review(path);
    return;
  }
  keep_actual(path, actual);
  if (review) note_for_review({std::string(golden_case), path, exit_code, std::string(actual)});
}

// The changed characters of the diff's lines, for a colour terminal.
runner::TextMarks diff_marks(std::string_view diff) {
  runner::TextMarks marks;
  for (const text::DiffMark& mark : text::diff_marks(diff)) marks.push_back({mark.offset, mark.length, mark.added});
  return marks;
}

}  // namespace

void check_exit_code(const platform::CapturedRun& run, std::string_view golden_case, runner::SourceLocation loc) {
  const std::int32_t actual = exit_code(run);
  const std::filesystem::path path = golden_file(golden_case, ".exitcode");
  const std::string actual_bytes = std::to_string(actual) + "\n";
  auto matches = [&](std::string_view bytes) { return holds_exit_code(bytes, actual); };
  if (settings().bless && blessed(path, actual_bytes, matches)) return;
  note_comparison(golden_case, path, true, actual_bytes, matches);
  check_equal(actual, golden_exit_code(golden_case), "exit code mismatch for " + std::string(golden_case), loc);
}

void check_stdout(const platform::CapturedRun& run, std::string_view golden_case, runner::SourceLocation loc) {
  const std::string_view actual = run.stdout_bytes.view();
  const std::filesystem::path path = golden_file(golden_case, ".stdout");
  auto matches = [&](std::string_view bytes) { return bytes == actual; };
  if (settings().bless && blessed(path, actual, matches)) return;
  note_comparison(golden_case, path, false, actual, matches);
  const std::string expected = golden_stdout(golden_case);
  if (settings().diff && actual != expected) {
    const std::string diff = text::unified_diff(expected, actual, text::display_path(path), "actual");
    check_equal_explained(actual, expected, diff, diff_marks(diff), loc);
  }
  check_equal(actual, expected, loc);
}

}  // namespace golden
