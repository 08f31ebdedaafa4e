/*
 * Turns how a test body ended into the outcome of its test, in two steps. The payload, empty when
 * the body did not fail, is first held against the failure the entry expects, which may make a
 * failure a pass and a clean end a failure. Only a pass then goes on to the time limit. No state
 * is kept between calls.
 */
#include "runner/execution/judge_outcome.hpp"

#include "text/debug_form.hpp"

namespace runner {
namespace {
using Kind = TestOutcome::Kind;

TestOutcome failed_with(std::string message) { return {Kind::FailedWithMessage, std::move(message)}; }

TestOutcome did_not_fail(const TestEntry& entry) {
  std::string message = "test did not fail as expected";
  if (!entry.source_path.empty()) {
    message += " at " + std::string(entry.source_path) + ":" + std::to_string(entry.start_line) + ":" +
               std::to_string(entry.start_col);
  }
  return failed_with(std::move(message));
}

// The labels stand right-aligned, so that the colons line up under
// " expected substring: ".
TestOutcome text_mismatch(const FailurePayload& payload, std::string_view expected) {
  // Text that is present but lacks the expected part is quoted; without text only the thrown
  // type's name can be shown.
  if (payload.text) {
    return failed_with("failure message did not contain the expected text\n"
                       "    failure message: " + text::debug_text(*payload.text) + "\n"
                       " expected substring: " + text::debug_text(expected));
  }
  return failed_with("expected a failure with a text message, but the body threw something else\n"
                     "       thrown value: `" + text::debug_text(payload.type_name) + "`\n"
                     " expected substring: " + text::debug_text(expected));
}

TestOutcome by_expectation(const TestEntry& entry, const std::optional<FailurePayload>& payload) {
  const ExpectedFailure& expected = entry.expected_failure;
  switch (expected.mode) {
    case ExpectedFailure::Mode::None:
      return {payload ? Kind::Failed : Kind::Passed, {}};
    case ExpectedFailure::Mode::Any:
      return payload ? TestOutcome{Kind::Passed, {}} : did_not_fail(entry);
    case ExpectedFailure::Mode::WithText:
      if (!payload) return did_not_fail(entry);
      // A plain substring search, case included: "index 9 out of range" satisfies "out of range".
      // A payload without text never passes here.
      if (payload->text && payload->text->find(expected.text) != std::string::npos) return {Kind::Passed, {}};
      return text_mismatch(*payload, expected.text);
  }
  // Reached only if the mode holds none of the values above; such a test counts as failed.
  return {Kind::Failed, {}};
}
}  // namespace

TestOutcome judge_outcome(const TestEntry& entry, const std::optional<FailurePayload>& payload,
                          const std::optional<TimingOptions>& timing,
                          std::optional<std::chrono::nanoseconds> exec_time) {
  TestOutcome outcome = by_expectation(entry, payload);
  // A failure keeps its own kind and message however long it took. A time equal to the critical
  // limit already exceeds it, and an untimed run has no exec_time to compare.
  if (outcome.kind == Kind::Passed && timing && timing->fail_on_critical && exec_time &&
      *exec_time >= limits_for(*timing, entry.kind).critical) {
    outcome.kind = Kind::TimeLimitExceeded;
  }
  return outcome;
}

}  // namespace runner
