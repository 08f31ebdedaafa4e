#include "tests/golden_compare.hpp"

#include <filesystem>
#include <string>

#include "platform/file_io.hpp"
#include "runner/report/blessed_files.hpp"
#include "runner/core/golden_settings.hpp"
#include "tests/check.hpp"
#include "tests/golden_files.hpp"
#include "tests/tool_command.hpp"
#include "text/debug_form.hpp"
#include "text/line_diff.hpp"

namespace golden {
namespace {

// Writes `bytes` as the golden file at `path` and names it in the test's output.
void bless(const std::filesystem::path& path, std::string_view bytes) {
  if (auto written = platform::replace_file(path, bytes); !written) {
    fail_test("Failed to write " + text::display_path(path) + ": " + written.error().display());
  }
  runner::record_blessed_file(text::display_path(path));
}

// Blesses the file when it is missing or `matches` says no to its bytes.
// False when it cannot be read for another reason, which the plain
// comparison then reports.
template <class Matches>
bool blessed(const std::filesystem::path& path, std::string_view actual, Matches matches) {
  auto bytes = platform::read_file(path);
  if (!bytes && bytes.error().kind() != platform::IoErrorKind::NotFound) return false;
  if (!bytes || !matches(bytes.value())) bless(path, actual);
  return true;
}

}  // namespace

void check_exit_code(const platform::CapturedRun& run, std::string_view golden_case, runner::SourceLocation loc) {
  const std::int32_t actual = exit_code(run);
  if (runner::golden_settings().bless) {
    auto matches = [&](std::string_view bytes) { return holds_exit_code(bytes, actual); };
    if (blessed(golden_file(golden_case, ".exitcode"), std::to_string(actual) + "\n", matches)) return;
  }
  check_equal(actual, golden_exit_code(golden_case), "exit code mismatch for " + std::string(golden_case), loc);
}

void check_stdout(const platform::CapturedRun& run, std::string_view golden_case, runner::SourceLocation loc) {
  const std::string_view actual = run.stdout_bytes.view();
  const std::filesystem::path path = golden_file(golden_case, ".stdout");
  if (runner::golden_settings().bless) {
    if (blessed(path, actual, [&](std::string_view bytes) { return bytes == actual; })) return;
  }
  const std::string expected = golden_stdout(golden_case);
  if (runner::golden_settings().diff && actual != expected) {
    check_equal_explained(actual, expected, text::unified_diff(expected, actual, text::display_path(path), "actual"),
                          loc);
  }
  check_equal(actual, expected, loc);
}

}  // namespace golden
