/*
 * Turns environment variables into typed settings. Apart from path(), the readers fetch their text
 * through read(), so absent and non-UTF-8 values look the same to them. Where a reader returns a
 * result, a failed result means a bad value, while an absent one is a success holding an empty
 * optional or a default. Rejected text mostly goes through named_value, which words the message.
 * No state is kept here between calls.
 */
#include "runner/cli/settings.hpp"

#include <algorithm>

#include "platform/this_process/env.hpp"
#include "text/parse_int.hpp"
#include "text/utf8.hpp"

namespace runner::settings {
namespace {

// The default argument is evaluated at the call, so `where` points at the reader that refused the
// value; without passing it on, RunnerStop would record this helper instead. A thread count of 0
// reads: JUX_TEST_THREADS should be a positive integer, but is `0`.
RunnerStop named_value(std::string_view name, std::string_view value, std::string_view should_be,
                       SourceLocation where = SourceLocation::current()) {
  std::string s(name);
  s += " should be ";
  s += should_be;
  s += ", but is `";
  s += value;
  s += '`';
  return RunnerStop(std::move(s), where);
}

}  // namespace

std::optional<std::string> read(const char* name) {
  auto value = platform::env_var(name);
  if (value && !text::is_valid_utf8(*value)) return std::nullopt;
  return value;
}

// Even an empty value or "false" switches the setting on.
bool switched_on(const char* name) {
  const auto value = read(name);
  return value && *value != "0";
}

base::Result<std::optional<std::uint64_t>, RunnerStop> shuffle_seed() {
  const auto value = read(kShuffleSeed);
  if (!value) return std::optional<std::uint64_t>();
  auto seed = text::parse_u64(*value);
  if (!seed) return named_value(kShuffleSeed, *value, "a number");
  return std::optional<std::uint64_t>(seed.value());
}

base::Result<std::optional<std::size_t>, RunnerStop> thread_count() {
  const auto value = read(kThreads);
  if (!value) return std::optional<std::size_t>();
  auto count = text::parse_usize(*value);
  // Zero is refused because parallel_loop starts a test only while fewer than that many are
  // running, so it would never start one.
  if (!count || count.value() == 0) return named_value(kThreads, *value, "a positive integer");
  return std::optional<std::size_t>(count.value());
}

// Stricter than switched_on: an empty value or "yes" stops the runner.
base::Result<bool, RunnerStop> on_off(const char* name) {
  const auto value = read(name);
  if (!value || *value == "0") return false;
  if (*value == "1") return true;
  return named_value(name, *value, "0 or 1");
}

base::Result<std::optional<std::string>, RunnerStop> one_of(const char* name, std::span<const std::string_view> values) {
  auto value = read(name);
  // An absent value and a listed one both go back unchanged; only unlisted text reaches the
  // message below.
  if (!value || std::find(values.begin(), values.end(), *value) != values.end()) return value;
  std::string should_be;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The last separator differs: a, b and c become "a, b or c", and a single value gets none.
    if (i != 0) should_be += i + 1 == values.size() ? " or " : ", ";
    should_be += values[i];
  }
  return named_value(name, *value, should_be);
}

base::Result<std::size_t, RunnerStop> retries() {
  const auto value = read(kRetries);
  if (!value) return std::size_t{0};
  auto count = text::parse_usize(*value);
  if (!count) return named_value(kRetries, *value, "a number");
  return count.value();
}

std::optional<std::chrono::nanoseconds> parse_seconds(std::string_view value) {
  const std::size_t dot = value.find('.');
  std::string_view whole = value.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : value.substr(dot + 1);
  auto digits = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // Digits are needed on both sides of a dot, so "5.", ".5" and "-1" are refused; a second dot
  // lands in the fraction and fails there.
  if (!digits(whole) || (dot != std::string_view::npos && !digits(fraction))) return std::nullopt;
  // One second below the largest whole count, 9223372036, so that adding up to 999999999
  // nanoseconds cannot overflow.
  constexpr std::int64_t kMaxSeconds = std::chrono::nanoseconds::max().count() / 1'000'000'000 - 1;
  std::int64_t seconds = 0;
  // Clamping at each digit keeps the next multiplication by ten within 64 bits, however long the
  // text.
  for (char c : whole) seconds = std::min(kMaxSeconds, seconds * 10 + (c - '0'));
  std::int64_t nanos = 0;
  // Reads exactly nine places, padding with zeros and dropping the rest: "2.5" gives 500000000.
  for (std::size_t i = 0; i < 9; ++i) nanos = nanos * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  std::chrono::nanoseconds total = std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanos);
  // Also catches fractions too small to keep, such as "0.0000000001".
  if (total.count() == 0) return std::nullopt;
  return total;
}

base::Result<std::optional<std::chrono::nanoseconds>, RunnerStop> positive_seconds(const char* name) {
  const auto value = read(name);
  if (!value) return std::optional<std::chrono::nanoseconds>();
  auto limit = parse_seconds(*value);
  if (!limit) return named_value(name, *value, "a positive number of seconds");
  return limit;
}

base::Result<std::optional<std::filesystem::path>, RunnerStop> path(const char* name, std::string_view should_be) {
  // Bypasses read(), which would treat a path that is not UTF-8 as absent.
  const auto value = platform::env_var(name);
  if (!value) return std::optional<std::filesystem::path>();
  if (value->empty()) return named_value(name, *value, should_be);
  return std::optional<std::filesystem::path>(*value);
}

base::Result<std::optional<Shard>, RunnerStop> shard() {
  const auto total = read(kTotalShards);
  const auto index = read(kShardIndex);
  if (!total && !index) return std::optional<Shard>();
  if (!total) return RunnerStop(std::string(kTotalShards) + " should be set along with " + kShardIndex + ", but is not set");
  auto count = text::parse_usize(*total);
  if (!count || count.value() == 0) return named_value(kTotalShards, *total, "a positive integer");
  // The total must be parsed first, since it bounds the index and appears in the message for a
  // missing or bad one.
  const std::string below = "a number below " + std::string(kTotalShards) + " (" + std::to_string(count.value()) + ")";
  if (!index) return RunnerStop(std::string(kShardIndex) + " should be " + below + ", but is not set");
  auto position = text::parse_usize(*index);
  // With a total of 4 the index runs from 0 to 3; a shard with index 4 would match no position and
  // run nothing.
  if (!position || position.value() >= count.value()) return named_value(kShardIndex, *index, below);
  return std::optional<Shard>(Shard{position.value(), count.value()});
}

base::Result<std::optional<std::size_t>, RunnerStop> min_stack() {
  const auto value = read(kMinStack);
  if (!value) return std::optional<std::size_t>();
  auto bytes = text::parse_usize(*value);
  if (!bytes) return named_value(kMinStack, *value, "a number of bytes");
  return std::optional<std::size_t>(bytes.value());
}

// No value is an error here; an empty one gives the short form.
BacktraceStyle backtrace() {
  const auto value = read(kBacktrace);
  if (!value || *value == "0") return BacktraceStyle::Off;
  return *value == "full" ? BacktraceStyle::Full : BacktraceStyle::Short;
}

base::Result<TimeLimits, RunnerStop> parse_time_limits(std::string_view name, std::string_view value) {
  const auto comma = value.find(',');
  if (comma == std::string_view::npos)
    return RunnerStop("Duration variable " + std::string(name) +
                      " expected to have 2 numbers separated by comma, but got " + std::string(value));
  std::uint64_t millis[2];
  // Splits at the first comma only, so any later comma stays in the second part.
  const std::string_view parts[2] = {value.substr(0, comma), value.substr(comma + 1)};
  for (int i = 0; i < 2; ++i) {
    auto parsed = text::parse_u64(parts[i]);
    if (!parsed)
      return RunnerStop("Duration value in variable " + std::string(name) + " is expected to be a number, but got " +
                        std::string(parts[i]));
    millis[i] = parsed.value();
  }
  // Equal limits pass, "100,50" does not. The raw numbers are compared because two different huge
  // values would become equal once saturated.
  if (millis[1] < millis[0]) return RunnerStop("Test execution warn time should be less or equal to the critical time");
  // Milliseconds beyond what nanoseconds hold saturate rather than wrap.
  auto to_nanos = [](std::uint64_t ms) {
    // This is 9223372036854 ms, the most that still fits after multiplying by a million.
    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::chrono::nanoseconds::max().count()) / 1'000'000;
    return ms > kMax ? std::chrono::nanoseconds::max() : std::chrono::nanoseconds(std::chrono::milliseconds(ms));
  };
  return TimeLimits{to_nanos(millis[0]), to_nanos(millis[1])};
}

base::Result<TimeLimits, RunnerStop> time_limits(const char* name, TimeLimits fallback) {
  const auto value = read(name);
  // The setting replaces both limits or neither; the fallback is not checked for order.
  if (!value) return fallback;
  return parse_time_limits(name, *value);
}

}  // namespace runner::settings
