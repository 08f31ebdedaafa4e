#pragma once
// From how a body ended to the outcome of its test.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "runner/core/events.hpp"
#include "runner/core/options.hpp"
#include "runner/core/test_entry.hpp"

namespace runner {

// What a failed body left behind: the failure's text, or, for something
// thrown that is no check failure, only the type of what was thrown. A view:
// the text may stand in the test's captured output.
struct FailurePayload {
  std::optional<std::string_view> text;
  std::string_view type_name;  // when text is empty
};

// The text of a Passed outcome that a worker's own failure overturned.
inline constexpr const char* kFailedAfterSuccess = "test failed after it had reported success";

TestOutcome judge_outcome(const TestEntry& entry, const std::optional<FailurePayload>& payload,
                          const std::optional<TimingOptions>& timing,
                          std::optional<std::chrono::nanoseconds> exec_time);

}  // namespace runner
