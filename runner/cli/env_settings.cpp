/*
 * Turns the text of environment variables into typed values, or into a RunnerStop that names the
 * setting, the form it expects and the text it got. The parsers of a single setting share one
 * signature, so a setting's declaration can name its parser; they take the text through text_of,
 * except path, which works on the raw value. An absent value yields false, an empty optional or a
 * default, and is not an error. The functions keep no state between calls. shard stands apart: it
 * reads two settings from the snapshot and checks them against each other.
 */
#include "runner/cli/env_settings.hpp"

#include <algorithm>
#include <string>

#include "text/parse_int.hpp"
#include "text/utf8.hpp"

namespace runner::env_settings {

std::optional<std::string_view> text_of(const EnvValue& value) {
  // Invalid UTF-8 gives the same result as an unset variable, so callers can't tell the two apart
  // and don't report it.
  if (!value || !text::is_valid_utf8(*value)) return std::nullopt;
  // This is a view, not a copy: the text behind the value must outlive it.
  return std::string_view(*value);
}

RunnerStop refused(const SettingInfo& setting, std::string_view value, SourceLocation where) {
  std::string s(setting.name);
  s += " should be ";
  s += setting.values;
  s += ", but is `";
  s += value;
  s += '`';
  return RunnerStop(std::move(s), where);
}

bool present(const SettingInfo&, const EnvValue& value) { return text_of(value).has_value(); }

bool switched_on(const SettingInfo&, const EnvValue& value) {
  const auto given = text_of(value);
  // The text is compared, not a number: "0" is off, but "00" and "false" are on.
  return given && *given != "0";
}

// Stricter than switched_on: "yes" or "00" is refused instead of counting as on.
Stoppable<bool> on_off(const SettingInfo& setting, const EnvValue& value) {
  const auto given = text_of(value);
  if (!given || *given == "0") return false;
  if (*given == "1") return true;
  return refused(setting, *given);
}

Stoppable<std::optional<std::uint64_t>> number(const SettingInfo& setting, const EnvValue& value) {
  const auto given = text_of(value);
  if (!given) return std::optional<std::uint64_t>();
  auto parsed = text::parse_u64(*given);
  if (!parsed) return refused(setting, *given);
  return std::optional<std::uint64_t>(parsed.value());
}

Stoppable<std::optional<std::size_t>> count(const SettingInfo& setting, const EnvValue& value) {
  const auto given = text_of(value);
  if (!given) return std::optional<std::size_t>();
  auto parsed = text::parse_usize(*given);
  if (!parsed) return refused(setting, *given);
  return std::optional<std::size_t>(parsed.value());
}

Stoppable<std::optional<std::size_t>> positive_count(const SettingInfo& setting, const EnvValue& value) {
  const auto given = text_of(value);
  if (!given) return std::optional<std::size_t>();
  auto parsed = text::parse_usize(*given);
  // Zero parses as a number, so it needs its own test to be refused.
  if (!parsed || parsed.value() == 0) return refused(setting, *given);
  return std::optional<std::size_t>(parsed.value());
}

std::optional<std::chrono::nanoseconds> parse_seconds(std::string_view value) {
  const std::size_t dot = value.find('.');
  std::string_view whole = value.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : value.substr(dot + 1);
  auto digits = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // Digits are needed on both sides of a dot, so "5." and ".5" are rejected, as are signs and
  // exponents.
  if (!digits(whole) || (dot != std::string_view::npos && !digits(fraction))) return std::nullopt;
  // One second below the largest whole count, 9223372035, so that adding a fraction of up to
  // 999999999 ns can't overflow.
  constexpr std::int64_t kMaxSeconds = std::chrono::nanoseconds::max().count() / 1'000'000'000 - 1;
  std::int64_t seconds = 0;
  // Clamping at each digit keeps the next multiplication by ten within 64 bits, however long the
  // number is.
  for (char c : whole) seconds = std::min(kMaxSeconds, seconds * 10 + (c - '0'));
  std::int64_t nanos = 0;
  // Reads exactly nine decimals, padding with zeros and cutting off the rest without rounding:
  // "2.5" gives 500000000 ns here, 2500000000 ns in total.
  for (std::size_t i = 0; i < 9; ++i) nanos = nanos * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  std::chrono::nanoseconds total = std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanos);
  // Tested on the sum, so "0.5" passes, while "0.0000000001" is cut to zero and rejected.
  if (total.count() == 0) return std::nullopt;
  return total;
}

Stoppable<std::optional<std::chrono::nanoseconds>> positive_seconds(const SettingInfo& setting,
                                                                     const EnvValue& value) {
  const auto given = text_of(value);
  if (!given) return std::optional<std::chrono::nanoseconds>();
  auto limit = parse_seconds(*given);
  if (!limit) return refused(setting, *given);
  return limit;
}

Stoppable<std::optional<std::filesystem::path>> path(const SettingInfo& setting, const EnvValue& value) {
  // No UTF-8 check here, since a file name may hold other bytes.
  if (!value) return std::optional<std::filesystem::path>();
  if (value->empty()) return refused(setting, *value);
  return std::optional<std::filesystem::path>(*value);
}

Stoppable<JunitForm> junit_form(const SettingInfo& setting, const EnvValue& value) {
  static constexpr std::pair<std::string_view, JunitForm> kForms[] = {{"strict", JunitForm::Strict},
                                                                      {"surefire", JunitForm::Surefire}};
  // The type is spelled out because it can't be deduced from an array passed as a span.
  auto form = one_of<JunitForm>(setting, value, kForms);
  if (!form) return form.error();
  return form.value().value_or(JunitForm::Strict);
}

BacktraceStyle backtrace_style(const SettingInfo&, const EnvValue& value) {
  const auto given = text_of(value);
  if (!given || *given == "0") return BacktraceStyle::Off;
  // Anything but the exact text "full" falls back to the short form, so this parser never refuses.
  return *given == "full" ? BacktraceStyle::Full : BacktraceStyle::Short;
}

Stoppable<TimeLimits> parse_time_limits(std::string_view name, std::string_view value) {
  const auto comma = value.find(',');
  if (comma == std::string_view::npos)
    return RunnerStop("Duration variable " + std::string(name) +
                      " expected to have 2 numbers separated by comma, but got " + std::string(value));
  std::uint64_t millis[2];
  // The split is at the first comma; any further comma stays in the second part, which goes to the
  // number parser whole.
  const std::string_view parts[2] = {value.substr(0, comma), value.substr(comma + 1)};
  for (int i = 0; i < 2; ++i) {
    auto parsed = text::parse_u64(parts[i]);
    if (!parsed)
      return RunnerStop("Duration value in variable " + std::string(name) + " is expected to be a number, but got " +
                        std::string(parts[i]));
    millis[i] = parsed.value();
  }
  // Compared before the conversion, where two huge values would both saturate and a wrong order
  // would look equal. Equal limits are allowed.
  if (millis[1] < millis[0]) return RunnerStop("Test execution warn time should be less or equal to the critical time");
  // Milliseconds beyond what nanoseconds hold saturate rather than wrap.
  auto to_nanos = [](std::uint64_t ms) {
    // The largest whole number of milliseconds that fits, 9223372036854.
    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::chrono::nanoseconds::max().count()) / 1'000'000;
    return ms > kMax ? std::chrono::nanoseconds::max() : std::chrono::nanoseconds(std::chrono::milliseconds(ms));
  };
  return TimeLimits{to_nanos(millis[0]), to_nanos(millis[1])};
}

Stoppable<std::optional<TimeLimits>> time_limits(const SettingInfo& setting, const EnvValue& value) {
  const auto given = text_of(value);
  if (!given) return std::optional<TimeLimits>();
  auto limits = parse_time_limits(setting.name, *given);
  if (!limits) return limits.error();
  return std::optional<TimeLimits>(limits.value());
}

std::vector<SettingInfo> run_settings(std::span<const SettingInfo> suite) {
  std::vector<SettingInfo> all(std::begin(kRunnerSettings), std::end(kRunnerSettings));
  all.insert(all.end(), suite.begin(), suite.end());
  return all;
}

Stoppable<std::optional<Shard>> shard(const EnvSnapshot& env) {
  const SettingInfo& total = kTotalShards.about;
  const SettingInfo& index = kShardIndex.about;
  const bool has_total = text_of(env.value(total.name)).has_value();
  const auto given_index = text_of(env.value(index.name));
  // Both absent means no sharding; only one of them set is an error.
  if (!has_total && !given_index) return std::optional<Shard>();
  if (!has_total)
    return RunnerStop(std::string(total.name) + " should be set along with " + std::string(index.name) +
                      ", but is not set");
  auto count = env.read(kTotalShards);
  if (!count) return count.error();
  // Dereferenced without a test: the total is known to be present, and positive_count then gives
  // either a number or an error. It is at least 1, so a valid index exists.
  const std::size_t shards = *count.value();
  const std::string below = std::string(index.values) + " (" + std::to_string(shards) + ")";
  if (!given_index) return RunnerStop(std::string(index.name) + " should be " + below + ", but is not set");
  auto position = env.read(kShardIndex);
  // A malformed index and one out of range get the same message, which includes the actual total:
  // with 4 shards, indexes 0 to 3 pass and 4 is refused.
  if (!position || *position.value() >= shards)
    return RunnerStop(std::string(index.name) + " should be " + below + ", but is `" + std::string(*given_index) + "`");
  return std::optional<Shard>(Shard{*position.value(), shards});
}

}  // namespace runner::env_settings
