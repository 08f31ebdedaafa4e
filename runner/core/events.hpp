#pragma once
// What a run hands to its report, in order.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "runner/core/test_entry.hpp"

namespace runner {

struct TestOutcome {
  enum class Kind { Passed, Failed, FailedWithMessage, Ignored, TimeLimitExceeded };
  Kind kind = Kind::Passed;
  std::string message;  // FailedWithMessage only

  bool failing() const {
    return kind == Kind::Failed || kind == Kind::FailedWithMessage || kind == Kind::TimeLimitExceeded;
  }
};

struct FinishedTest {
  std::size_t index = 0;
  TestEntry entry;
  TestOutcome outcome;
  std::optional<std::chrono::nanoseconds> exec_time;
  std::string captured;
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
