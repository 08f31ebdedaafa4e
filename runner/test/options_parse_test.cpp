/*
 * Runs argument lists and environment settings through the option parser and compares what comes
 * out, either the exact text of an error or the fields of the finished record. The fixture's
 * `parse` builds the complete argument list and the settings snapshot; `options` calls it and
 * unpacks the record, turning a parse error or a stop into a test failure. The last tests go past
 * the parser to the helpers for time limits, thread count and colour, which take a setting's text
 * or a record filled in by hand. The tests share only constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/test/os_facts.hpp"
#include "runner/cli/parse_options.hpp"
#include "runner/cli/env_settings.hpp"
#include "runner/cli/thread_count.hpp"
#include "runner/core/options.hpp"
#include "runner/terminal/color_in_effect.hpp"

namespace {

using namespace std::chrono_literals;
using runner::ColorMode;
using runner::ReportFormat;
using runner::RunOptions;
using Args = std::vector<std::string>;
using Env = std::map<std::string, std::string>;

// The runner's settings: `env` set, every other one unset.
runner::EnvSnapshot snapshot(const Env& env) { return runner::EnvSnapshot(runner::env_settings::kRunnerSettings, env); }

// Both helpers are static and get their whole input as arguments, so nothing carries over from one
// parse to the next, even within a test.
class ParseOptions : public ::testing::Test {
 protected:
  // Takes `args` by value because the program's name is inserted in front: the caller's list stays
  // as it was and can be used again. The parser expects that name first, so without the insert the
  // first real argument would stand in its place.
  static runner::ParseOutcome parse(Args args, const Env& env = {}) {
    args.insert(args.begin(), "golden_jux");
    return runner::parse_run_options(args, snapshot(env));
  }
  // The failures recorded here are not fatal. After one, a default record is returned and the
  // caller's own checks still run, so a single refused list can show up as several failures; the
  // first, with the parser's message, is the one to read.
  static RunOptions options(Args args, const Env& env = {}) {
    auto outcome = parse(std::move(args), env);
    if (auto* error = std::get_if<runner::ParseError>(&outcome)) ADD_FAILURE() << error->message;
    if (auto* stop = std::get_if<runner::RunnerStop>(&outcome)) ADD_FAILURE() << stop->message;
    if (auto* parsed = std::get_if<RunOptions>(&outcome)) return *parsed;
    return {};
  }
};

// The environment's half of the gate on unstable features. The other half is `-Z unstable-options`
// in the arguments, and neither is enough alone: `--format junit` with just this setting is still
// refused.
const Env kUnstable = {{"JUX_TEST_UNSTABLE", ""}};

// Rows with two mistakes fix which step reports first: `-Z`, then gated flags, then thread count,
// colour and format, with the clash of the two ignored options also ahead of the thread count. The
// order of typing does not matter: `--ensure-time --fail-fast` is refused for `fail-fast`, though
// it was typed second. Moving a step in the parser changes which message a user sees, and these
// rows catch it.
TEST_F(ParseOptions, ErrorsInTheOrderOfTheSteps) {
  // Expected before the value of `-Z` is looked at: `-Z anything` gives this text without the
  // switch, and "Unrecognized option to `Z`" once the switch is on.
  const std::string z_refused = "the option `Z` is accepted only when unstable features are enabled (set JUX_TEST_UNSTABLE)";
  // `name` goes in without its dashes. `what` is "flag" for a switch, "option" for one that takes
  // a value, and "format" for a value of `--format`, so one sentence serves the three kinds.
  auto gated = [](std::string name, std::string what) {
    return "the \"" + name + "\" " + what + " is accepted only with -Z unstable-options, when unstable features are enabled";
  };
  struct Case {
    Args args;
    Env env;
    std::string error;
  };
  // The number rows separate bad digits from overflow: 18446744073709551616 is 2^64, one more than
  // an unsigned 64-bit value holds, and is "too large", while a lone `+` or a leading space is an
  // "invalid digit". Nothing is trimmed, which is why the refused ` terse` appears in its message
  // with two spaces before it.
  const Case cases[] = {
      {{"-Z", "unstable-options"}, {}, z_refused},
      {{"-Z", "anything"}, {}, z_refused},
      {{"-Z", "anything"}, kUnstable, "Unrecognized option to `Z`"},
      {{"-Z", "Unstable-options"}, kUnstable, "Unrecognized option to `Z`"},
      {{"--fail-fast", "--force-run-in-process"}, {}, gated("force-run-in-process", "flag")},
      {{"--ensure-time", "--exclude-should-panic"}, {}, gated("exclude-should-panic", "flag")},
      {{"--ensure-time", "--fail-fast"}, {}, gated("fail-fast", "flag")},
      {{"--ensure-time", "--report-time"}, {}, gated("report-time", "flag")},
      {{"--ensure-time"}, {}, gated("ensure-time", "flag")},
      {{"--shuffle"}, {{"JUX_TEST_SHUFFLE", "1"}}, gated("shuffle", "flag")},
      {{"--shuffle-seed", "1"}, {}, gated("shuffle-seed", "option")},
      {{"-Z", "unstable-options", "--shuffle-seed", "x"}, kUnstable,
       "argument for --shuffle-seed must be a number (error: invalid digit found in string)"},
      {{"-Z", "unstable-options", "--shuffle-seed="}, kUnstable,
       "argument for --shuffle-seed must be a number (error: cannot parse integer from empty string)"},
      {{"-Z", "unstable-options", "--shuffle-seed", "18446744073709551616"}, kUnstable,
       "argument for --shuffle-seed must be a number (error: number too large to fit in target type)"},
      {{"--ignored", "--include-ignored"}, {}, "the options --include-ignored and --ignored are mutually exclusive"},
      {{"--include-ignored", "--ignored"}, {}, "the options --include-ignored and --ignored are mutually exclusive"},
      {{"--test-threads", "0"}, {}, "argument for --test-threads must not be 0"},
      {{"--test-threads", "-1"}, {}, "argument for --test-threads must be a number > 0 (error: invalid digit found in string)"},
      {{"--test-threads="}, {}, "argument for --test-threads must be a number > 0 (error: cannot parse integer from empty string)"},
      {{"--test-threads", "+"}, {}, "argument for --test-threads must be a number > 0 (error: invalid digit found in string)"},
      {{"--test-threads", " 1"}, {}, "argument for --test-threads must be a number > 0 (error: invalid digit found in string)"},
      {{"--test-threads", "99999999999999999999"}, {},
       "argument for --test-threads must be a number > 0 (error: number too large to fit in target type)"},
      {{"--color", "AUTO"}, {}, "argument for --color must be auto, always, or never (was AUTO)"},
      {{"--color="}, {}, "argument for --color must be auto, always, or never (was )"},
      {{"--format", "json"}, {}, gated("json", "format")},
      {{"--format", "junit"}, kUnstable, gated("junit", "format")},
      {{"--format", "xml"}, {}, "argument for --format must be pretty, terse, json or junit (was xml)"},
      {{"--format", " terse"}, {}, "argument for --format must be pretty, terse, json or junit (was  terse)"},
      // Earlier steps win: -Z before gated flags, gated flags before threads.
      {{"--fail-fast", "-Z", "x"}, {}, z_refused},
      {{"--test-threads", "0", "--fail-fast"}, {}, gated("fail-fast", "flag")},
      {{"--color", "x", "--test-threads", "0"}, {}, "argument for --test-threads must not be 0"},
      {{"--format", "x", "--color", "x"}, {}, "argument for --color must be auto, always, or never (was x)"},
      {{"--ignored", "--include-ignored", "--test-threads", "0"}, {},
       "the options --include-ignored and --ignored are mutually exclusive"},
  };
  for (const auto& c : cases) {
    auto outcome = parse(c.args, c.env);
    auto* error = std::get_if<runner::ParseError>(&outcome);
    // Fatal, because the next line dereferences `error`; a list that unexpectedly parses therefore
    // ends the test, and the rows after it are not tried.
    ASSERT_NE(error, nullptr) << ::testing::PrintToString(c.args);
    EXPECT_EQ(error->message, c.error) << ::testing::PrintToString(c.args);
  }
}

TEST_F(ParseOptions, Defaults) {
  const RunOptions o = options({});
  EXPECT_FALSE(o.list);
  EXPECT_TRUE(o.filters.empty());
  EXPECT_FALSE(o.exact || o.exclude_expected_failures || o.no_capture || o.shuffle || o.fail_fast || o.show_output ||
               o.benchmarks_enabled);
  EXPECT_TRUE(o.tests_enabled);
  EXPECT_EQ(o.ignored_mode, runner::IgnoredMode::Normal);
  EXPECT_EQ(o.color, ColorMode::Auto);
  EXPECT_EQ(o.format, ReportFormat::Pretty);
  // These must have no value at all, not a zero: `effective_thread_count`, for one, turns to the
  // environment only when `thread_count` is unset.
  EXPECT_FALSE(o.log_file || o.shuffle_seed || o.thread_count || o.timing);
}

TEST_F(ParseOptions, ValuesReachTheRecord) {
  // Repeated `--skip` values add up in the order given, and the free arguments `x` and `y` become
  // filters although options follow them. `+4` shows that a leading plus sign is accepted in a
  // number.
  RunOptions o = options({"--skip", "a", "--skip", "b", "x", "y", "--exact", "--list", "--test-threads=+4",
                          "--color", "never", "--show-output", "--include-ignored"});
  EXPECT_EQ(o.skip_filters, (Args{"a", "b"}));
  EXPECT_EQ(o.filters, (Args{"x", "y"}));
  EXPECT_TRUE(o.exact && o.list && o.show_output);
  EXPECT_EQ(o.thread_count, 4u);
  EXPECT_EQ(o.color, ColorMode::Never);
  EXPECT_EQ(o.ignored_mode, runner::IgnoredMode::Include);

  EXPECT_EQ(options({"--ignored"}).ignored_mode, runner::IgnoredMode::Only);
  EXPECT_EQ(options({"--color=always"}).color, ColorMode::Always);
  // After `--` an argument is a filter even when it looks like an option, so `--list` lands in
  // `filters` and leaves the flag off. A lone `-` is a filter too.
  EXPECT_EQ(options({"--", "--list"}).filters, Args{"--list"});
  EXPECT_FALSE(options({"--", "--list"}).list);
  EXPECT_EQ(options({"-"}).filters, Args{"-"});
}

// `-q` only chooses the format when `--format` is absent. An explicit format wins whichever of the
// two comes first.
TEST_F(ParseOptions, FormatAndQuiet) {
  EXPECT_EQ(options({"-q"}).format, ReportFormat::Terse);
  EXPECT_EQ(options({"--quiet"}).format, ReportFormat::Terse);
  EXPECT_EQ(options({"-q", "--format", "pretty"}).format, ReportFormat::Pretty);
  EXPECT_EQ(options({"--format=terse"}).format, ReportFormat::Terse);
  // A cluster of short options: `q` is a flag, and `Z` takes the rest of the argument,
  // `unstable-options`, as its value.
  EXPECT_EQ(options({"-qZunstable-options", "--format", "json"}, kUnstable).format, ReportFormat::Json);
  EXPECT_EQ(options({"--Z=unstable-options", "--format=junit", "-q"}, kUnstable).format, ReportFormat::Junit);
}

// Tests are on by default, `--bench` alone turns them off, and adding `--test` brings them back.
// The record thus depends on the pair of flags, not on either by itself.
TEST_F(ParseOptions, BenchAndTest) {
  RunOptions o = options({"--bench"});
  EXPECT_FALSE(o.tests_enabled);
  EXPECT_TRUE(o.benchmarks_enabled);
  o = options({"--bench", "--test"});
  EXPECT_TRUE(o.tests_enabled);
  EXPECT_TRUE(o.benchmarks_enabled);
  o = options({"--test"});
  EXPECT_TRUE(o.tests_enabled);
  EXPECT_FALSE(o.benchmarks_enabled);
}

TEST_F(ParseOptions, NoCaptureFromFlagsOrSetting) {
  EXPECT_TRUE(options({"--nocapture"}).no_capture);
  EXPECT_TRUE(options({"--no-capture"}).no_capture);
  EXPECT_TRUE(options({"--nocapture", "--no-capture"}).no_capture);
  EXPECT_TRUE(options({}, {{"JUX_TEST_NOCAPTURE", ""}}).no_capture);
  // The setting is compared as text, not as a number: `00` turns capture off just as other text
  // would, and only `0` counts as no.
  EXPECT_TRUE(options({}, {{"JUX_TEST_NOCAPTURE", "00"}}).no_capture);
  EXPECT_FALSE(options({}, {{"JUX_TEST_NOCAPTURE", "0"}}).no_capture);
  // Flag and setting are joined by "or", so a setting of `0` cannot take back what the flag asked
  // for.
  EXPECT_TRUE(options({"--no-capture"}, {{"JUX_TEST_NOCAPTURE", "0"}}).no_capture);
  // A value that is not text counts as absent.
  EXPECT_FALSE(options({}, {{"JUX_TEST_NOCAPTURE", os_facts::kNotUnicode}}).no_capture);
}

TEST_F(ParseOptions, ShuffleSettingsNeedUnstableOptions) {
  const Args z = {"-Z", "unstable-options"};
  EXPECT_FALSE(options({}, {{"JUX_TEST_SHUFFLE", "1"}, {"JUX_TEST_SHUFFLE_SEED", "5"}}).shuffle);
  EXPECT_FALSE(options({}, {{"JUX_TEST_SHUFFLE_SEED", "bogus"}}).shuffle_seed) << "not read without -Z";
  EXPECT_FALSE(options(z, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE", "0"}}).shuffle);
  EXPECT_TRUE(options(z, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE", ""}}).shuffle);
  // 18446744073709551615 is 2^64 - 1, the largest seed that fits, here with a leading plus sign.
  // One more is refused in the error table above.
  EXPECT_EQ(options(z, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE_SEED", "+18446744073709551615"}}).shuffle_seed,
            18446744073709551615u);

  Args seeded = z;
  seeded.insert(seeded.end(), {"--shuffle-seed", "7", "--shuffle"});
  const RunOptions o = options(seeded, {{"JUX_TEST_UNSTABLE", "1"}, {"JUX_TEST_SHUFFLE_SEED", "bogus"}});
  EXPECT_EQ(o.shuffle_seed, 7u) << "the option wins and the setting is not read";
  EXPECT_TRUE(o.shuffle);
}

// `timing` has a value only when one of the two flags is given, and `fail_on_critical` tells them
// apart: false for `--report-time`, true for `--ensure-time`.
TEST_F(ParseOptions, TimingFromFlagsAndSettings) {
  const Args z = {"-Z", "unstable-options"};
  EXPECT_FALSE(options(z, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_TIME_UNIT", "bogus"}}).timing)
      << "settings are read only with --report-time or --ensure-time";

  Args report = z;
  report.push_back("--report-time");
  RunOptions o = options(report, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_TIME_INTEGRATION", "500,2000"}});
  ASSERT_TRUE(o.timing);
  EXPECT_FALSE(o.timing->fail_on_critical);
  // Only the integration limits are set here, with `500,2000` read as warn, then critical. The
  // unit pair of 50 and 100 ms and the documentation pair of 500 and 1000 ms are the defaults, so
  // one setting must not disturb the other kinds.
  EXPECT_EQ(o.timing->unit.warn, 50ms);
  EXPECT_EQ(o.timing->unit.critical, 100ms);
  EXPECT_EQ(o.timing->integration.warn, 500ms);
  EXPECT_EQ(o.timing->integration.critical, 2000ms);
  EXPECT_EQ(o.timing->documentation.warn, 500ms);
  EXPECT_EQ(o.timing->documentation.critical, 1000ms);

  Args ensure = z;
  ensure.push_back("--ensure-time");
  o = options(ensure, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_TIME_DOCTEST", "+1,1"}});
  ASSERT_TRUE(o.timing);
  EXPECT_TRUE(o.timing->fail_on_critical);
  EXPECT_EQ(o.timing->documentation.warn, 1ms);
  EXPECT_EQ(o.timing->documentation.critical, 1ms);
}

TEST(TimeLimitSetting, ParsesTwoMillisecondValues) {
  struct Case {
    std::string value;
    std::string error;  // empty: accepted
  };
  const std::string name = "JUX_TEST_TIME_UNIT";
  // The text is split at the first comma only: `1,2,3` gives `1` and `2,3`, and the second part is
  // refused whole. The warn value is read first, so `a,b` names `a`. The order of the two is
  // compared once both are numbers: `600,500` fails, while `500,500` passes because equal limits
  // are allowed.
  const Case cases[] = {
      {"500,500", ""},
      {"0,0", ""},
      {"500", "Duration variable JUX_TEST_TIME_UNIT expected to have 2 numbers separated by comma, but got 500"},
      {"", "Duration variable JUX_TEST_TIME_UNIT expected to have 2 numbers separated by comma, but got "},
      {"a,1", "Duration value in variable JUX_TEST_TIME_UNIT is expected to be a number, but got a"},
      {"a,b", "Duration value in variable JUX_TEST_TIME_UNIT is expected to be a number, but got a"},
      {"1,b", "Duration value in variable JUX_TEST_TIME_UNIT is expected to be a number, but got b"},
      {"1,2,3", "Duration value in variable JUX_TEST_TIME_UNIT is expected to be a number, but got 2,3"},
      {",5", "Duration value in variable JUX_TEST_TIME_UNIT is expected to be a number, but got "},
      {" 1,2", "Duration value in variable JUX_TEST_TIME_UNIT is expected to be a number, but got  1"},
      {"600,500", "Test execution warn time should be less or equal to the critical time"},
  };
  for (const auto& c : cases) {
    auto limits = runner::env_settings::parse_time_limits(name, c.value);
    if (c.error.empty()) {
      EXPECT_TRUE(limits.ok()) << c.value;
      continue;
    }
    ASSERT_FALSE(limits.ok()) << c.value;
    EXPECT_EQ(limits.error().message, c.error);
  }
  // The limits are kept in nanoseconds, a million to the millisecond. A signed 64-bit count ends
  // near 9223372036854 ms, far below this input, so a plain multiplication would overflow.
  auto huge = runner::env_settings::parse_time_limits(name, "18446744073709551615,18446744073709551615");
  ASSERT_TRUE(huge.ok());
  EXPECT_EQ(huge.value().critical, std::chrono::nanoseconds::max()) << "saturates instead of wrapping";
}

TEST_F(ParseOptions, ThreadCountFromOptionSettingOrProcessors) {
  RunOptions o;
  o.thread_count = 3;
  EXPECT_EQ(runner::effective_thread_count(o, snapshot({{"JUX_TEST_THREADS", "bogus"}})).value(), 3u)
      << "the option wins; the setting is not read";
  o.thread_count.reset();
  EXPECT_EQ(runner::effective_thread_count(o, snapshot({{"JUX_TEST_THREADS", "+7"}})).value(), 7u);
  // With neither option nor setting the count depends on the machine, so only the lower bound of
  // one can be checked.
  EXPECT_GE(runner::effective_thread_count(o, snapshot({})).value(), 1u);
}

// Unlike `--test-threads`, which words zero, bad digits and overflow differently, the setting has
// one message for every refusal and quotes the value in it.
TEST(ThreadCountSetting, RefusesWhatIsNotAPositiveNumber) {
  for (const char* value : {"0", "", "x", "-1", "99999999999999999999"}) {
    auto count = snapshot({{"JUX_TEST_THREADS", value}}).read(runner::env_settings::kThreads);
    ASSERT_FALSE(count.ok()) << value;
    EXPECT_EQ(count.error().message, "JUX_TEST_THREADS should be a positive integer, but is `" + std::string(value) + "`");
  }
}

TEST_F(ParseOptions, ColorInEffect) {
  RunOptions o;
  o.color = ColorMode::Always;
  EXPECT_TRUE(runner::color_in_effect(o));
  o.color = ColorMode::Never;
  EXPECT_FALSE(runner::color_in_effect(o));
  // Auto is checked only together with `no_capture`, the case in which the answer is fixed to no
  // colour.
  o.color = ColorMode::Auto;
  o.no_capture = true;
  EXPECT_FALSE(runner::color_in_effect(o)) << "never with output going straight through";
}

TEST_F(ParseOptions, LogfileWarnsOnStandardOutputWithoutLineEnd) {
  ::testing::internal::CaptureStdout();
  // The parse itself writes the warning, so it has to run after the capture starts and before the
  // captured text is fetched, which also ends the capture.
  const RunOptions o = options({"--logfile", "out.txt"});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "warning: `--logfile` is deprecated");
  EXPECT_EQ(o.log_file, std::filesystem::path("out.txt"));
}

}  // namespace
