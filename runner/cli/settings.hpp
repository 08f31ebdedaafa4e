#pragma once
// The runner's environment settings. Each is read only where the run needs
// it; a value that is not valid UTF-8 counts as absent. A bad value stops the
// runner.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "runner/core/options.hpp"
#include "runner/core/runner_stop.hpp"

namespace runner::settings {

inline constexpr const char* kUnstable = "JUX_TEST_UNSTABLE";
inline constexpr const char* kNoCapture = "JUX_TEST_NOCAPTURE";
inline constexpr const char* kShuffle = "JUX_TEST_SHUFFLE";
inline constexpr const char* kShuffleSeed = "JUX_TEST_SHUFFLE_SEED";
inline constexpr const char* kThreads = "JUX_TEST_THREADS";
inline constexpr const char* kTimeUnit = "JUX_TEST_TIME_UNIT";
inline constexpr const char* kTimeIntegration = "JUX_TEST_TIME_INTEGRATION";
inline constexpr const char* kTimeDoctest = "JUX_TEST_TIME_DOCTEST";
inline constexpr const char* kRetries = "JUX_TEST_RETRIES";
// Names fixed by the test protocol of Bazel, which other engines follow.
inline constexpr const char* kTotalShards = "TEST_TOTAL_SHARDS";
inline constexpr const char* kShardIndex = "TEST_SHARD_INDEX";
inline constexpr const char* kShardStatusFile = "TEST_SHARD_STATUS_FILE";
inline constexpr const char* kJunitFile = "XML_OUTPUT_FILE";
// The form of the JUnit file: strict or surefire.
inline constexpr const char* kJunitForm = "JUX_TEST_JUNIT_FORM";
inline constexpr const char* kMinStack = "JUX_MIN_STACK";
inline constexpr const char* kBacktrace = "JUX_BACKTRACE";

std::optional<std::string> read(const char* name);

// A path setting: any bytes but the empty text, which is an error
// ("should be a file path").
base::Result<std::optional<std::filesystem::path>, RunnerStop> path(const char* name,
                                                                    std::string_view should_be = "a file path");

// Present with any value but "0".
bool switched_on(const char* name);

base::Result<std::optional<std::uint64_t>, RunnerStop> shuffle_seed();
// Absent, or a number above zero.
base::Result<std::optional<std::size_t>, RunnerStop> thread_count();

// Absent, or the stack size of worker threads in bytes.
base::Result<std::optional<std::size_t>, RunnerStop> min_stack();

enum class BacktraceStyle { Off, Short, Full };
// Absent or "0": off; "full": every frame; any other value: the short form.
BacktraceStyle backtrace();

// Absent or "0": off; "1": on.
base::Result<bool, RunnerStop> on_off(const char* name);
// Absent, or one of `values` ("warn or fail" in the message).
base::Result<std::optional<std::string>, RunnerStop> one_of(const char* name, std::span<const std::string_view> values);
// Absent, or how many more tries a failing test gets.
base::Result<std::size_t, RunnerStop> retries();
// Absent, or a positive decimal number of seconds ("30", "2.5").
base::Result<std::optional<std::chrono::nanoseconds>, RunnerStop> positive_seconds(const char* name);
// A positive decimal number of seconds with at most nine decimals' worth of
// precision kept; too large a value saturates.
std::optional<std::chrono::nanoseconds> parse_seconds(std::string_view value);
// Both shard settings, or neither.
base::Result<std::optional<Shard>, RunnerStop> shard();

// "WARN,CRITICAL" in milliseconds; `name` only goes into the messages.
base::Result<TimeLimits, RunnerStop> parse_time_limits(std::string_view name, std::string_view value);
// The setting's limits, or `fallback` when it is absent.
base::Result<TimeLimits, RunnerStop> time_limits(const char* name, TimeLimits fallback);

}  // namespace runner::settings
