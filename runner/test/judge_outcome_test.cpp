/*
 * Checks how one test's outcome is decided from its entry, what its body threw or reported, the
 * timing options and the time taken. The expectation is weighed against the payload first, where
 * no payload means that the body ended normally. Only a test that passes this step can then be
 * turned into a time limit failure.
 */
#include "runner/execution/judge_outcome.hpp"

#include <gtest/gtest.h>

namespace runner {
namespace {
using namespace std::chrono_literals;
using Kind = TestOutcome::Kind;

// The location is fixed because the message about a missing failure quotes it as path:12:4.
TestEntry entry_expecting(ExpectedFailure::Mode mode, std::string_view text = {}) {
  TestEntry entry;
  entry.name = "t";
  entry.source_path = "tests/parse_test.cpp";
  entry.start_line = 12;
  entry.start_col = 4;
  entry.expected_failure = {mode, text};
  return entry;
}

// A payload holds either a text or just the name of the thrown type. The missing text is what
// marks a throw of something else, which can never match an expected text.
FailurePayload text(std::string_view t) { return {t, {}}; }
FailurePayload thrown(std::string_view type) { return {std::nullopt, type}; }

struct Case {
  const char* what;
  ExpectedFailure::Mode mode;
  std::optional<FailurePayload> payload;
  Kind kind;
  const char* message;
};

// A plain failure gets no message; messages are for expectations that were not met. The expected
// text is a substring, so "a boom!" satisfies "boom". In the message the actual text is quoted and
// escaped, which keeps its newline from breaking the layout.
TEST(JudgeOutcome, ByExpectationAndPayload) {
  using Mode = ExpectedFailure::Mode;
  const Case cases[] = {
      {"plain pass", Mode::None, std::nullopt, Kind::Passed, ""},
      {"plain failure", Mode::None, text("boom"), Kind::Failed, ""},
      {"plain throw", Mode::None, thrown("int"), Kind::Failed, ""},
      {"expected any, failed", Mode::Any, text("x"), Kind::Passed, ""},
      {"expected any, threw", Mode::Any, thrown("int"), Kind::Passed, ""},
      {"expected any, passed", Mode::Any, std::nullopt, Kind::FailedWithMessage,
       "test did not fail as expected at tests/parse_test.cpp:12:4"},
      {"expected text, passed", Mode::WithText, std::nullopt, Kind::FailedWithMessage,
       "test did not fail as expected at tests/parse_test.cpp:12:4"},
      {"expected text, contained", Mode::WithText, text("a boom!"), Kind::Passed, ""},
      {"expected text, missing", Mode::WithText, text("a \"fizzle\"\n"), Kind::FailedWithMessage,
       "failure message did not contain the expected text\n"
       "    failure message: \"a \\\"fizzle\\\"\\n\"\n"
       " expected substring: \"boom\""},
      {"expected text, threw", Mode::WithText, thrown("std::runtime_error"), Kind::FailedWithMessage,
       "expected a failure with a text message, but the body threw something else\n"
       "       thrown value: `\"std::runtime_error\"`\n"
       " expected substring: \"boom\""},
  };
  for (const Case& c : cases) {
    // Every row passes "boom", which matters only in the WithText mode. With no options and no
    // time, the time limit plays no part.
    TestOutcome outcome = judge_outcome(entry_expecting(c.mode, "boom"), c.payload, std::nullopt, std::nullopt);
    EXPECT_EQ(outcome.kind, c.kind) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
  }
}

// An empty path drops the whole location, although the line and column are still set.
TEST(JudgeOutcome, NoSourcePathLeavesOutTheLocation) {
  TestEntry entry = entry_expecting(ExpectedFailure::Mode::Any);
  entry.source_path = {};
  EXPECT_EQ(judge_outcome(entry, std::nullopt, std::nullopt, std::nullopt).message, "test did not fail as expected");
}

// The limit itself already counts as too long: an integration test passes at 999 ms and fails at
// 1000 ms. Unit tests have a limit of 100 ms and unknown ones 120 s. Without fail_on_critical, or
// without a measured time, a pass stays a pass. A test that failed anyway stays Failed even after
// 5 s.
TEST(JudgeOutcome, CriticalTimeByKindOnlyWhenEnforcedAndPassed) {
  TimingOptions enforce;
  enforce.fail_on_critical = true;
  TimingOptions report_only;
  TestEntry integration = entry_expecting(ExpectedFailure::Mode::None);
  TestEntry unit = integration;
  unit.kind = TestKind::Unit;
  TestEntry unknown = integration;
  unknown.kind = TestKind::Unknown;

  EXPECT_EQ(judge_outcome(integration, std::nullopt, enforce, 1000ms).kind, Kind::TimeLimitExceeded);
  EXPECT_EQ(judge_outcome(integration, std::nullopt, enforce, 999ms).kind, Kind::Passed);
  EXPECT_EQ(judge_outcome(unit, std::nullopt, enforce, 100ms).kind, Kind::TimeLimitExceeded);
  EXPECT_EQ(judge_outcome(unknown, std::nullopt, enforce, 119s).kind, Kind::Passed);
  EXPECT_EQ(judge_outcome(unknown, std::nullopt, enforce, 120s).kind, Kind::TimeLimitExceeded);
  EXPECT_EQ(judge_outcome(integration, std::nullopt, report_only, 5s).kind, Kind::Passed);
  EXPECT_EQ(judge_outcome(integration, std::nullopt, enforce, std::nullopt).kind, Kind::Passed);
  EXPECT_EQ(judge_outcome(integration, text("x"), enforce, 5s).kind, Kind::Failed);
}

}  // namespace
}  // namespace runner
