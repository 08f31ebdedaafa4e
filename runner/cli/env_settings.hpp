#pragma once
// The runner's environment settings, each declared once, and the parsers
// that they and the suites' settings share. A value that is not valid UTF-8
// counts as absent, except for paths; a bad value stops the runner. Each is
// parsed at the step of the run that needs it, from the values read when the
// run started (EnvSnapshot).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "runner/core/env_setting.hpp"
#include "runner/core/env_snapshot.hpp"
#include "runner/core/options.hpp"
#include "runner/core/runner_stop.hpp"

namespace runner::env_settings {

// The value when it is valid UTF-8.
std::optional<std::string_view> text_of(const EnvValue& value);

// "<name> should be <values>, but is `<value>`", reported where it is made.
RunnerStop refused(const SettingInfo& setting, std::string_view value,
                   SourceLocation where = SourceLocation::current());

// The parsers. Those that may refuse a value say so with `refused`.

// Set, to any text.
bool present(const SettingInfo& setting, const EnvValue& value);
// Set, to any text but "0".
bool switched_on(const SettingInfo& setting, const EnvValue& value);
// Absent or "0": off; "1": on.
Stoppable<bool> on_off(const SettingInfo& setting, const EnvValue& value);
// Absent, or an unsigned 64-bit number.
Stoppable<std::optional<std::uint64_t>> number(const SettingInfo& setting, const EnvValue& value);
// Absent, or an unsigned machine-word number.
Stoppable<std::optional<std::size_t>> count(const SettingInfo& setting, const EnvValue& value);
// Absent, or a machine-word number above zero.
Stoppable<std::optional<std::size_t>> positive_count(const SettingInfo& setting, const EnvValue& value);
// Absent, or a positive decimal number of seconds ("30", "2.5").
Stoppable<std::optional<std::chrono::nanoseconds>> positive_seconds(const SettingInfo& setting, const EnvValue& value);
// Absent, or any bytes but the empty text.
Stoppable<std::optional<std::filesystem::path>> path(const SettingInfo& setting, const EnvValue& value);
// Absent, or "WARN,CRITICAL" in milliseconds.
Stoppable<std::optional<TimeLimits>> time_limits(const SettingInfo& setting, const EnvValue& value);

enum class BacktraceStyle { Off, Short, Full };
// Absent or "0": off; "full": every frame; any other value: the short form.
BacktraceStyle backtrace_style(const SettingInfo& setting, const EnvValue& value);

// Absent (strict), "strict" or "surefire".
Stoppable<JunitForm> junit_form(const SettingInfo& setting, const EnvValue& value);

// Absent, or one of the texts of `choices`, which the setting's `values`
// names.
template <class T>
Stoppable<std::optional<T>> one_of(const SettingInfo& setting, const EnvValue& value,
                                   std::span<const std::pair<std::string_view, T>> choices,
                                   SourceLocation where = SourceLocation::current()) {
  const auto given = text_of(value);
  if (!given) return std::optional<T>();
  for (const auto& [choice, meaning] : choices)
    if (choice == *given) return std::optional<T>(meaning);
  return refused(setting, *given, where);
}

// A positive decimal number of seconds with at most nine decimals' worth of
// precision kept; too large a value saturates.
std::optional<std::chrono::nanoseconds> parse_seconds(std::string_view value);
// "WARN,CRITICAL" in milliseconds; `name` only goes into the messages.
Stoppable<TimeLimits> parse_time_limits(std::string_view name, std::string_view value);

inline constexpr std::string_view kRunner = "runner";

inline constexpr EnvSetting<bool> kUnstable{
    {"JUX_TEST_UNSTABLE", "any text", "allows `-Z unstable-options`", kRunner}, present};
inline constexpr EnvSetting<bool> kNoCapture{
    {"JUX_TEST_NOCAPTURE", "any text", "turns output capture off, unless the value is `0`", kRunner}, switched_on};
inline constexpr EnvSetting<bool> kShuffle{
    {"JUX_TEST_SHUFFLE", "any text",
     "shuffles the run, unless the value is `0` (unstable options only; `--shuffle` wins)", kRunner},
    switched_on};
inline constexpr EnvSetting<Stoppable<std::optional<std::uint64_t>>> kShuffleSeed{
    {"JUX_TEST_SHUFFLE_SEED", "a number", "shuffles the run with this seed (unstable options only; `--shuffle-seed` wins)",
     kRunner},
    number};
inline constexpr EnvSetting<Stoppable<std::optional<std::size_t>>> kThreads{
    {"JUX_TEST_THREADS", "a positive integer", "how many tests run at once (`--test-threads` wins)", kRunner},
    positive_count};
inline constexpr EnvSetting<Stoppable<std::optional<TimeLimits>>> kTimeUnit{
    {"JUX_TEST_TIME_UNIT", "WARN_MS,CRITICAL_MS",
     "time limits of unit tests for `--report-time` and `--ensure-time` (default `50,100`)", kRunner},
    time_limits};
inline constexpr EnvSetting<Stoppable<std::optional<TimeLimits>>> kTimeIntegration{
    {"JUX_TEST_TIME_INTEGRATION", "WARN_MS,CRITICAL_MS",
     "time limits of integration tests, the kind a test is unless its entry says otherwise, for `--report-time` "
     "and `--ensure-time` (default `500,1000`)",
     kRunner},
    time_limits};
inline constexpr EnvSetting<Stoppable<std::optional<TimeLimits>>> kTimeDoctest{
    {"JUX_TEST_TIME_DOCTEST", "WARN_MS,CRITICAL_MS",
     "time limits of documentation tests for `--report-time` and `--ensure-time` (default `500,1000`)", kRunner},
    time_limits};
inline constexpr EnvSetting<Stoppable<std::optional<std::size_t>>> kRetries{
    {"JUX_TEST_RETRIES", "a number",
     "a failing test runs again up to that many more times; a later pass counts as passed and is marked flaky",
     kRunner},
    count};
// The names of the shard and JUnit file settings are fixed by the test
// protocol of Bazel, which other engines follow.
inline constexpr EnvSetting<Stoppable<std::optional<std::size_t>>> kTotalShards{
    {"TEST_TOTAL_SHARDS", "a positive integer",
     "with `TEST_SHARD_INDEX`: run or list only one of this many shards of the selected tests (below)", kRunner},
    positive_count};
inline constexpr EnvSetting<Stoppable<std::optional<std::size_t>>> kShardIndex{
    {"TEST_SHARD_INDEX", "a number below TEST_TOTAL_SHARDS",
     "with `TEST_TOTAL_SHARDS`: which shard to run or list, counted from 0", kRunner},
    count};
inline constexpr EnvSetting<Stoppable<std::optional<std::filesystem::path>>> kShardStatusFile{
    {"TEST_SHARD_STATUS_FILE", "a file path", "a file created to say that shards are honoured", kRunner}, path};
inline constexpr EnvSetting<Stoppable<std::optional<std::filesystem::path>>> kJunitFile{
    {"XML_OUTPUT_FILE", "a file path",
     "also write a JUnit document for dashboards to this file (below, \"The JUnit file\")", kRunner},
    path};
inline constexpr EnvSetting<Stoppable<JunitForm>> kJunitForm{
    {"JUX_TEST_JUNIT_FORM", "strict or surefire",
     "with `XML_OUTPUT_FILE`: `strict` (the default: valid against the junit-10, junit-4 and Ant schemas) or "
     "`surefire` (Surefire's form: skip messages, `flakyFailure` and `rerunFailure`) for that file",
     kRunner},
    junit_form};
inline constexpr EnvSetting<Stoppable<std::optional<std::filesystem::path>>> kHtmlReport{
    {"JUX_HTML_REPORT", "a file path", "also write the run's HTML page to this file (below, \"The HTML report\")",
     kRunner},
    path};
inline constexpr EnvSetting<BacktraceStyle> kBacktrace{
    {"JUX_BACKTRACE", "0, 1 or full",
     "`1` (or any text but `0` and `full`): a short stack trace in failure reports; `full`: all frames", kRunner},
    backtrace_style};
inline constexpr EnvSetting<Stoppable<std::optional<std::size_t>>> kMinStack{
    {"JUX_MIN_STACK", "a number of bytes",
     "stack size of worker threads (default 2 MiB; a smaller value than the system allows is raised to its minimum, "
     "in whole pages)",
     kRunner},
    count};

// Every setting the runner reads, in the order of the README's table.
inline constexpr SettingInfo kRunnerSettings[] = {
    kUnstable.about,  kNoCapture.about,       kShuffle.about,     kShuffleSeed.about, kThreads.about,
    kTimeUnit.about,  kTimeIntegration.about, kTimeDoctest.about, kRetries.about,     kTotalShards.about,
    kShardIndex.about, kShardStatusFile.about, kJunitFile.about,  kJunitForm.about,   kHtmlReport.about,
    kBacktrace.about,  kMinStack.about,
};

// Every setting a run reads: the runner's, then the suite's.
std::vector<SettingInfo> run_settings(std::span<const SettingInfo> suite);

// Both shard settings, or neither.
Stoppable<std::optional<Shard>> shard(const EnvSnapshot& env);

}  // namespace runner::env_settings
