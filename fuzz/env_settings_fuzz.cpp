// Every environment setting's parser, held against a plain reading of what
// each accepts. The settings are golden_jux's, from the tables that declare
// them: the runner's, the golden library's and the jux suite's tool
// variable; each must have its plain reading here. Input: one byte that
// picks the setting in that order (bit 7: leave it unset), then its value;
// the shard settings take two values separated by a NUL. The seed corpus is
// named by setting: a change of the tables' order renumbers its first bytes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "golden/golden_workflow.hpp"
#include "golden/tool_path.hpp"
#include "golden/workflow_settings.hpp"
#include "runner/cli/env_settings.hpp"
#include "tests/jux_suite.hpp"
#include "text/utf8.hpp"

namespace {

namespace env = runner::env_settings;
namespace g = golden;
using Value = std::optional<std::string>;

// One fuzzed setting: the snapshot that holds its value, the value as set,
// and as the parsers read text (a value that is not UTF-8 counts as absent).
struct Input {
  const runner::EnvSnapshot& snapshot;
  Value raw;
  Value text;
};
using PlainReading = std::function<void(const Input&)>;

Value as_text(const Value& v) { return v && text::is_valid_utf8(*v) ? v : std::nullopt; }

// Decimal digits after an optional '+', below 2^64.
std::optional<std::uint64_t> plain_u64(std::string_view v) {
  if (v.starts_with('+')) v.remove_prefix(1);
  if (v.empty()) return std::nullopt;
  unsigned __int128 n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
    if (n > UINT64_MAX) return std::nullopt;
  }
  return static_cast<std::uint64_t>(n);
}

std::string should_be(std::string_view name, std::string_view what, std::string_view value) {
  return std::string(name) + " should be " + std::string(what) + ", but is `" + std::string(value) + "`";
}

template <class R>
std::string stop_text(const R& r) {
  return r ? std::string("no stop") : r.error().message;
}

// Set to any text.
PlainReading present(const runner::EnvSetting<bool>& setting) {
  return [&setting](const Input& in) { FUZZ_CHECK(in.snapshot.read(setting) == in.text.has_value(), "present"); };
}

// Set to any text but "0".
PlainReading switched_on(const runner::EnvSetting<bool>& setting) {
  return [&setting](const Input& in) {
    FUZZ_CHECK(in.snapshot.read(setting) == (in.text && *in.text != "0"), in.text.value_or("-"));
  };
}

// Absent, or a number that `accept` takes, else the stop text.
template <class Number, class Accept>
PlainReading number(const runner::EnvSetting<runner::Stoppable<std::optional<Number>>>& setting, std::string_view what,
                    Accept accept) {
  return [&setting, what, accept](const Input& in) {
    const auto r = in.snapshot.read(setting);
    const auto& v = in.text;
    if (!v) return FUZZ_CHECK(r && !r.value(), "absent");
    const auto want = plain_u64(*v);
    if (want && accept(*want)) return FUZZ_CHECK(r && r.value() == want, *v);
    FUZZ_CHECK(!r && r.error().message == should_be(setting.about.name, what, *v), *v + " -> " + stop_text(r));
  };
}

PlainReading on_off(const runner::EnvSetting<runner::Stoppable<bool>>& setting) {
  return [&setting](const Input& in) {
    const auto r = in.snapshot.read(setting);
    const auto& v = in.text;
    if (!v || *v == "0") return FUZZ_CHECK(r && !r.value(), "off");
    if (*v == "1") return FUZZ_CHECK(r && r.value(), "on");
    FUZZ_CHECK(!r && r.error().message == should_be(setting.about.name, "0 or 1", *v), *v);
  };
}

// Milliseconds "WARN,CRITICAL", warn not above critical; beyond what
// nanoseconds hold they saturate.
PlainReading time_limits(const runner::EnvSetting<runner::Stoppable<std::optional<runner::TimeLimits>>>& setting) {
  return [&setting](const Input& in) {
    const auto r = in.snapshot.read(setting);
    const auto& v = in.text;
    if (!v) return FUZZ_CHECK(r && !r.value(), "absent");
    const auto comma = v->find(',');
    std::optional<std::uint64_t> warn, critical;
    if (comma != std::string::npos) {
      warn = plain_u64(std::string_view(*v).substr(0, comma));
      critical = plain_u64(std::string_view(*v).substr(comma + 1));
    }
    if (!warn || !critical || *critical < *warn) return FUZZ_CHECK(!r, *v);
    auto nanos = [](std::uint64_t ms) {
      const unsigned __int128 ns = static_cast<unsigned __int128>(ms) * 1'000'000;
      constexpr auto kMax = std::chrono::nanoseconds::max().count();
      return std::chrono::nanoseconds(ns > static_cast<unsigned __int128>(kMax) ? kMax : static_cast<std::int64_t>(ns));
    };
    FUZZ_CHECK(r && r.value() && r.value()->warn == nanos(*warn) && r.value()->critical == nanos(*critical), *v);
  };
}

// Any bytes but the empty text, UTF-8 or not.
PlainReading path(const runner::EnvSetting<runner::Stoppable<std::optional<std::filesystem::path>>>& setting,
                  std::string_view what) {
  return [&setting, what](const Input& in) {
    const auto r = in.snapshot.read(setting);
    const auto& raw = in.raw;
    if (!raw) return FUZZ_CHECK(r && !r.value(), "absent");
    if (raw->empty()) return FUZZ_CHECK(!r && r.error().message == should_be(setting.about.name, what, ""), "empty");
    FUZZ_CHECK(r && r.value() && r.value()->native() == *raw, *raw);
  };
}

// Seconds with a fraction: whole seconds (saturated) plus the first nine
// decimals; zero is refused.
std::optional<std::chrono::nanoseconds> plain_seconds(std::string_view v) {
  const auto dot = v.find('.');
  const std::string_view whole = v.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? "0" : v.substr(dot + 1);
  auto digits = [](std::string_view d) { return !d.empty() && d.find_first_not_of("0123456789") == d.npos; };
  if (!digits(whole) || !digits(fraction)) return std::nullopt;
  constexpr std::int64_t kMaxSeconds = std::chrono::nanoseconds::max().count() / 1'000'000'000 - 1;
  const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  std::int64_t seconds = kMaxSeconds;
  if (significant.size() <= 18) seconds = std::min<std::int64_t>(kMaxSeconds, std::stoll("0" + std::string(significant)));
  std::string nine(fraction.substr(0, 9));
  nine.resize(9, '0');
  const std::int64_t total = seconds * 1'000'000'000 + std::stoll(nine);
  if (total == 0) return std::nullopt;
  return std::chrono::nanoseconds(total);
}

void tool_timeout(const Input& in) {
  const auto r = in.snapshot.read(g::kToolTimeout);
  const auto& v = in.text;
  if (!v) return FUZZ_CHECK(r && !r.value(), "absent");
  const auto want = plain_seconds(*v);
  if (want) return FUZZ_CHECK(r && r.value() == want, *v);
  FUZZ_CHECK(!r && r.error().message == should_be(g::kToolTimeout.about.name, "a positive number of seconds", *v), *v);
}

void unused_goldens(const Input& in) {
  const auto r = in.snapshot.read(g::kUnusedGoldens);
  const auto& v = in.text;
  const auto want = !v             ? g::UnusedGoldens::Off
                    : *v == "warn" ? g::UnusedGoldens::Warn
                    : *v == "fail" ? g::UnusedGoldens::Fail
                                   : std::optional<g::UnusedGoldens>();
  if (want) return FUZZ_CHECK(r && r.value() == *want, v.value_or("-"));
  FUZZ_CHECK(!r && r.error().message == should_be(g::kUnusedGoldens.about.name, "warn or fail", *v), *v);
}

void junit_form(const Input& in) {
  const auto r = in.snapshot.read(env::kJunitForm);
  const auto& v = in.text;
  const auto want = !v || *v == "strict" ? runner::JunitForm::Strict
                    : *v == "surefire"   ? runner::JunitForm::Surefire
                                         : std::optional<runner::JunitForm>();
  if (want) return FUZZ_CHECK(r && r.value() == *want, v.value_or("-"));
  FUZZ_CHECK(!r && r.error().message == should_be(env::kJunitForm.about.name, "strict or surefire", *v), *v);
}

void backtrace(const Input& in) {
  const auto& v = in.text;
  const auto want = !v || *v == "0" ? env::BacktraceStyle::Off
                    : *v == "full"  ? env::BacktraceStyle::Full
                                    : env::BacktraceStyle::Short;
  FUZZ_CHECK(in.snapshot.read(env::kBacktrace) == want, v.value_or("-"));
}

// Both shard settings, or neither; an index below the count.
void shard(const Input& in) {
  const auto r = env::shard(in.snapshot);
  const Value total = as_text(in.snapshot.value(env::kTotalShards.about.name));
  const Value index = as_text(in.snapshot.value(env::kShardIndex.about.name));
  if (!total && !index) return FUZZ_CHECK(r && !r.value(), "neither");
  const auto count = total ? plain_u64(*total) : std::nullopt;
  const auto position = index ? plain_u64(*index) : std::nullopt;
  if (count && *count > 0 && position && *position < *count)
    return FUZZ_CHECK(r && r.value() && r.value()->total == *count && r.value()->index == *position,
                      *total + " " + *index);
  FUZZ_CHECK(!r, total.value_or("-") + " " + index.value_or("-"));
}

struct Table {
  // The suite, whose tool variable the settings view.
  golden::SuiteDescription suite = jux::jux_suite({});
  golden::Workflow workflow{suite};
  runner::EnvSetting<std::optional<std::filesystem::path>> tool = g::tool_setting(suite);
  std::vector<runner::SettingInfo> settings = env::run_settings(workflow.hooks().settings);
  std::map<std::string_view, PlainReading> readings;

  Table() {
    auto positive = [](std::uint64_t n) { return n > 0; };
    auto any = [](std::uint64_t) { return true; };
    readings = {
        {env::kUnstable.about.name, present(env::kUnstable)},
        {env::kNoCapture.about.name, switched_on(env::kNoCapture)},
        {env::kShuffle.about.name, switched_on(env::kShuffle)},
        {env::kShuffleSeed.about.name, number(env::kShuffleSeed, "a number", any)},
        {env::kThreads.about.name, number(env::kThreads, "a positive integer", positive)},
        {env::kTimeUnit.about.name, time_limits(env::kTimeUnit)},
        {env::kTimeIntegration.about.name, time_limits(env::kTimeIntegration)},
        {env::kTimeDoctest.about.name, time_limits(env::kTimeDoctest)},
        {env::kRetries.about.name, number(env::kRetries, "a number", any)},
        {env::kTotalShards.about.name, shard},
        {env::kShardIndex.about.name, shard},
        {env::kShardStatusFile.about.name, path(env::kShardStatusFile, "a file path")},
        {env::kJunitFile.about.name, path(env::kJunitFile, "a file path")},
        {env::kHtmlReport.about.name, path(env::kHtmlReport, "a file path")},
        {env::kJunitForm.about.name, junit_form},
        {env::kBacktrace.about.name, backtrace},
        {env::kMinStack.about.name, number(env::kMinStack, "a number of bytes", any)},
        {g::kBless.about.name, on_off(g::kBless)},
        {g::kDiff.about.name, on_off(g::kDiff)},
        {g::kReview.about.name, on_off(g::kReview)},
        {g::kToolTimeout.about.name, tool_timeout},
        {g::kActualDir.about.name, path(g::kActualDir, "a folder path")},
        {g::kUnusedGoldens.about.name, unused_goldens},
        // Set and UTF-8: that path; else the suite's default tool.
        {tool.about.name,
         [this](const Input& in) {
           const auto r = in.snapshot.read(tool);
           FUZZ_CHECK(in.text ? r && r->native() == *in.text : !r, in.raw.value_or("-"));
         }},
    };
    // A setting without a plain reading here, or a reading of a setting
    // that no table declares, fails the first input.
    for (const auto& setting : settings) FUZZ_CHECK(readings.contains(setting.name), std::string(setting.name));
    FUZZ_CHECK(readings.size() == settings.size(), "readings of settings that no table declares");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Table table;
  if (size == 0) return 0;
  const auto values = fuzz::pieces(fuzz::bytes_of(data + 1, size - 1), 3);  // a value holds no NUL
  const Value raw = data[0] & 0x80 ? Value() : Value(values[0]);
  const runner::SettingInfo& setting = table.settings[(data[0] & 0x7F) % table.settings.size()];

  std::map<std::string, std::string> set;
  if (raw) set.emplace(setting.name, *raw);
  // A shard setting comes with the other one.
  if (setting.name == env::kTotalShards.about.name || setting.name == env::kShardIndex.about.name) {
    const std::string_view other = setting.name == env::kTotalShards.about.name ? env::kShardIndex.about.name
                                                                                : env::kTotalShards.about.name;
    if (values.size() > 1) set.emplace(other, values[1]);
  }
  const runner::EnvSnapshot snapshot(table.settings, set);
  table.readings.at(setting.name)(Input{snapshot, raw, as_text(raw)});

  // The golden settings stop on exactly what their parts stop on.
  const auto golden = g::read_workflow_settings(snapshot);
  const auto review = snapshot.read(g::kReview), bless = snapshot.read(g::kBless);
  const bool parts_ok = bless.ok() && snapshot.read(g::kDiff).ok() && snapshot.read(g::kToolTimeout).ok() &&
                        snapshot.read(g::kActualDir).ok() && snapshot.read(g::kUnusedGoldens).ok() && review.ok() &&
                        !(review.value() && bless.value());
  FUZZ_CHECK(golden.ok() == parts_ok, raw.value_or("-"));
  return 0;
}
