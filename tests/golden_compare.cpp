#include "tests/golden_compare.hpp"

#include <filesystem>
#include <string>

#include "platform/file_io.hpp"
#include "platform/path_kind.hpp"
#include "runner/report/blessed_files.hpp"
#include "runner/core/golden_settings.hpp"
#include "tests/actual_outputs.hpp"
#include "tests/check.hpp"
#include "tests/fixture_paths.hpp"
#include "tests/golden_files.hpp"
#include "tests/tool_command.hpp"
#include "tests/workflow_settings.hpp"
#include "text/debug_form.hpp"
#include "text/diff_marks.hpp"
#include "text/line_diff.hpp"

namespace golden {
namespace {

[[noreturn]] void write_failure(const std::filesystem::path& path, std::string_view why) {
  fail_test("Failed to write " + text::display_path(path) + ": " + std::string(why));
}

// The file that blessing `path` writes: the golden itself, or the file its
// link leads to while that stays inside the golden folder (goldens shared
// between cases). Golden paths come from the repository, so a link leading
// elsewhere could make a bless overwrite any file of the user's: that, and
// a golden that is not a regular file, fail the test with nothing written.
std::filesystem::path bless_target(const std::filesystem::path& path) {
  auto kind = platform::path_kind(path);
  if (!kind) write_failure(path, kind.error().display());
  std::filesystem::path target = path;
  if (kind.value() == platform::PathKind::Link) {
    auto final = platform::final_path(path);
    if (!final) write_failure(path, final.error().display());
    auto folder = platform::final_path(golden_dir());
    if (!folder) write_failure(path, folder.error().display());
    if (!platform::lies_within(final.value(), folder.value())) {
      write_failure(path, "it is a link that leads out of the golden folder, to " + text::display_path(final.value()));
    }
    target = std::move(final).value();
    kind = platform::path_kind(target);
    if (!kind) write_failure(path, kind.error().display());
  }
  if (kind.value() != platform::PathKind::Regular && kind.value() != platform::PathKind::Missing) {
    write_failure(path, "it is not a regular file");
  }
  return target;
}

// Blesses the golden when it is missing or `matches` says no to its bytes,
// and names it in the test's output. False when it cannot be read for
// another reason, which the plain comparison then reports.
template <class Matches>
bool blessed(const std::filesystem::path& path, std::string_view actual, Matches matches) {
  // Looked at before it is read: reading a FIFO or a device could wait or run for ever.
  const std::filesystem::path target = bless_target(path);
  auto bytes = platform::read_file(target);
  if (!bytes && bytes.error().kind() != platform::IoErrorKind::NotFound) return false;
  if (bytes && matches(bytes.value())) return true;
  if (auto written = platform::replace_file(target, actual); !written) write_failure(path, written.error().display());
  runner::record_blessed_file(text::display_path(path));
  return true;
}

// With JUX_ACTUAL_DIR, a file that is missing, unreadable or says no to
// `actual` leaves the actual bytes in that folder.
template <class Matches>
void keep_if_differs(const std::filesystem::path& path, std::string_view actual, Matches matches) {
  if (!workflow_settings().actual_dir) return;
  auto bytes = platform::read_file(path);
  if (!bytes || !matches(bytes.value())) keep_actual(path, actual);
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
  if (runner::golden_settings().bless && blessed(path, actual_bytes, matches)) return;
  keep_if_differs(path, actual_bytes, matches);
  check_equal(actual, golden_exit_code(golden_case), "exit code mismatch for " + std::string(golden_case), loc);
}

void check_stdout(const platform::CapturedRun& run, std::string_view golden_case, runner::SourceLocation loc) {
  const std::string_view actual = run.stdout_bytes.view();
  const std::filesystem::path path = golden_file(golden_case, ".stdout");
  auto matches = [&](std::string_view bytes) { return bytes == actual; };
  if (runner::golden_settings().bless && blessed(path, actual, matches)) return;
  keep_if_differs(path, actual, matches);
  const std::string expected = golden_stdout(golden_case);
  if (runner::golden_settings().diff && actual != expected) {
    const std::string diff = text::unified_diff(expected, actual, text::display_path(path), "actual");
    check_equal_explained(actual, expected, diff, diff_marks(diff), loc);
  }
  check_equal(actual, expected, loc);
}

}  // namespace golden
