#pragma once
// What a run hands to its report, in order.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runner/core/attachments.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/core/text_marks.hpp"

namespace runner {

struct TestOutcome {
  enum class Kind { Passed, Failed, FailedWithMessage, Ignored, TimeLimitExceeded };
  // A failed try before the last one, when failing tests are tried again.
  struct EarlierTry {
    Kind kind = Kind::Failed;
    std::string message;  // FailedWithMessage only
    std::string captured;
    TextMarks marks;  // within `captured`
    Attachments attachments;
  };
  Kind kind = Kind::Passed;
  std::string message;  // FailedWithMessage only
  // The tries before this one, all failed, oldest first, and how many tries
  // the test could have in all; without retries none and one.
  std::vector<EarlierTry> earlier_tries;
  std::size_t tries_allowed = 1;
  // How long its tries took in all, measured whether or not timing is on
  // (zero for a test that did not run).
  std::chrono::nanoseconds elapsed{};
  // What the body attached to its last try, when a report keeps that.
  Attachments attachments;

  bool failing() const { return failing_kind(kind); }
  static bool failing_kind(Kind k) {
    return k == Kind::Failed || k == Kind::FailedWithMessage || k == Kind::TimeLimitExceeded;
  }
  // Passed, but only on a later try.
  bool flaky() const { return kind == Kind::Passed && !earlier_tries.empty(); }
  std::size_t try_number() const { return earlier_tries.size() + 1; }
};

struct FinishedTest {
  std::size_t index = 0;
  TestEntry entry;
  TestOutcome outcome;
  std::optional<std::chrono::nanoseconds> exec_time;
  std::string captured;
  TextMarks marks;  // within `captured`
};

struct FilteredCount { std::size_t count; };
struct RunStart { std::size_t test_count; std::optional<std::uint64_t> shuffle_seed; };
struct TestStarted { TestEntry entry; };
// How long a test runs before it is announced as slow.
inline constexpr std::chrono::seconds kSlowTestAfter{60};
struct SlowTest { TestEntry entry; };
struct TestFinished { FinishedTest test; };

using RunEvent = std::variant<FilteredCount, RunStart, TestStarted, SlowTest, TestFinished>;

}  // namespace runner
