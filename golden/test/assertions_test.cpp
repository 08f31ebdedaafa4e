// The suite's checks: their messages, their locations, and the report each
// failed check leaves in the worker's capture buffer.
#include "golden/assertions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/errors/io_error.hpp"
#include "platform/files/os_names.hpp"
#include "runner/failure/capture.hpp"
#include "text/debug_form.hpp"
#include "text/parse_int.hpp"

namespace {

// Pairs the thrown failure with the captured text as it stood when the failure was caught, so that
// offsets in the failure can be applied to `captured`.
struct Failed {
  runner::TestFailure failure;
  std::string captured;
};

// Runs `check` with a capture buffer installed; the failure it throws, if any.
std::optional<Failed> run_check(const std::function<void()>& check) {
  auto buffer = std::make_shared<runner::CaptureBuffer>();
  // Installed before the check runs, because the report is written while the check fails and could
  // not be collected afterwards.
  runner::set_capture_target(buffer);
  std::optional<Failed> result;
  try {
    check();
  } catch (const runner::TestFailure& f) {
    result = Failed{f, buffer->contents()};
  }
  // Taken out after a pass as well as a failure, so that later output does not land in this
  // check's buffer.
  runner::set_capture_target(nullptr);
  return result;
}

// The failure's message, wherever it is kept: a large one only in place in
// the captured output.
std::string message_of(const std::function<void()>& check) {
  const auto failed = run_check(check);
  // A marker that no expected message equals, so a check that wrongly passes shows up as a
  // mismatch in the table.
  if (!failed) return "<passed>";
  if (const auto& span = failed->failure.message_in_capture) return failed->captured.substr(span->offset, span->length);
  return failed->failure.message;
}

using platform::IoError;
using platform::IoErrorKind;

TEST(Checks, Messages) {
  // The first argument is printed as left, the second as right. Strings appear as their bytes, so
  // "ab\n" is [97, 98, 10], and 0xC000013A read as a signed 32-bit number is 3221225786 -
  // 4294967296 = -1073741510. The text for system error 2 is asked of the platform, since its
  // wording differs between systems.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[] { golden::check_equal(1, 0, "exit code mismatch for setup"); },
       "assertion `left == right` failed: exit code mismatch for setup\n  left: 1\n right: 0"},
      {[] { golden::check_equal(static_cast<std::int32_t>(0xC000013Au), 0, "exit code mismatch for list"); },
       "assertion `left == right` failed: exit code mismatch for list\n  left: -1073741510\n right: 0"},
      {[] { golden::check_equal(std::string(), std::string("ab\n")); },
       "assertion `left == right` failed\n  left: []\n right: [97, 98, 10]"},
      {[] { golden::check_true(false, R"(home.path().join(".kvo/juxery/testid/ready").exists())"); },
       R"(assertion failed: home.path().join(".kvo/juxery/testid/ready").exists())"},
      {[] { golden::fail_test("Failed to read x: stream did not contain valid UTF-8"); },
       "Failed to read x: stream did not contain valid UTF-8"},
      {[] { (void)golden::require_ok(text::parse_i32("")); },
       "success value taken from a failed result: ParseIntError { kind: Empty }"},
      {[] {
         // A message given to require_ok takes the place of the default "success value taken from
         // a failed result"; the error's debug form follows either one.
         golden::require_ok(platform::Status(IoError::with_message(IoErrorKind::NotFound, "program not found")),
                            "deliver failed");
       },
       R"(deliver failed: Error { kind: NotFound, message: "program not found" })"},
      {[] { (void)golden::require_ok(platform::Result<int>(IoError::os(2)), "failed to run jux.sh list"); },
       "failed to run jux.sh list: Os { code: 2, kind: NotFound, message: " +
           text::debug_text(platform::system_message(2)) + " }"},
  };
  for (const auto& [check, expected] : cases) EXPECT_EQ(message_of(check), expected);
}

TEST(Checks, PassingChecksGoOnAndReturnTheValue) {
  bool reached = false;
  EXPECT_FALSE(run_check([&] {
    golden::check_equal(7, 7, "same");
    golden::check_equal(std::string_view("x"), std::string_view("x"));
    golden::check_true(true, "true");
    golden::require_ok(platform::Status());
    EXPECT_EQ(golden::require_ok(text::parse_i32("+7")), 7);
    EXPECT_EQ(golden::require_ok(platform::Result<std::string>(std::string("moved")), "m"), "moved");
    // Set last, so it stays false if an earlier check throws.
    reached = true;
  }));
  EXPECT_TRUE(reached);
}

TEST(Checks, FailureStopsTheBodyAndReportsTheCallersLocation) {
  bool after = false;
  std::uint32_t line = 0;
  const auto failed = run_check([&] {
    // The failing call must stay on the line directly below this one, or the expected line number
    // is wrong.
    line = __LINE__ + 1;
    golden::check_equal(1, 2, "m");
    after = true;
  });
  ASSERT_TRUE(failed);
  EXPECT_FALSE(after);
  std::string file = "golden/test/assertions_test.cpp";
  // The reported file name uses the platform's separator, so the expected one is converted to
  // match.
  std::replace(file.begin(), file.end(), '/', platform::kPathSeparator);
  EXPECT_EQ(failed->failure.location.file, file);
  EXPECT_EQ(failed->failure.location.line, line);
  // The column is taken from the failure itself: this test fixes the file and line, and for the
  // column only that the report and the failure agree.
  const std::string where = "panicked at " + file + ":" + std::to_string(line) + ":" +
                            std::to_string(failed->failure.location.column) + ":\n";
  EXPECT_TRUE(failed->captured.starts_with("\nthread '")) << failed->captured;
  EXPECT_NE(failed->captured.find(where + failed->failure.message + "\n"), std::string::npos) << failed->captured;
}

}  // namespace
