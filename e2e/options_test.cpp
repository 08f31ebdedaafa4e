// The command line as a user meets it: every refusal on standard error with
// status 101 and nothing listed or run, settings that stop the runner, and
// what the accepted forms select.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/harness.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

using Args = std::vector<std::string>;

// Runs golden_jux with none of the settings but those given (the hermetic
// environment has none).
e2e::ProcessResult jux(Args args, e2e::EnvChanges env = {}) {
  // Args and env are taken by value, so a caller can pass a shared constant such as kUnstable or a
  // case's own fields and this call moves only a copy. The result keeps standard output and
  // standard error apart, which the tests rely on to show that a refusal prints nothing on the
  // first.
  return e2e::run({.program = e2e::golden_jux(), .args = std::move(args), .env = std::move(env)});
}

// With this variable set, `-Z` itself is let through and its value is judged next: `-Z anything`
// is then told "Unrecognized option to `Z`", where without the variable the refusal is about `Z`
// as such.
const e2e::EnvChanges kUnstable = {{"JUX_TEST_UNSTABLE", ""}};

// The text is compared byte for byte, so it has to follow the runner's wording. The second
// argument is the noun after the quoted name: gated("json", "format") begins `the "json" format is
// accepted only with`.
std::string gated(const std::string& name, const std::string& what) {
  return "the \"" + name + "\" " + what + " is accepted only with -Z unstable-options, when unstable features are enabled";
}

// The message is held without the "error: " in front and the line end behind, which the loop below
// adds, so a case lists only what differs.
struct ErrorCase {
  Args args;
  e2e::EnvChanges env;
  std::string message;
};

TEST(CommandLine, EveryRefusalIsOneErrorLineAndStatus101) {
  // Several rows hold two faults, to fix which one is told. `--ensure-time --force-run-in-process`
  // names the second flag although the first is gated too, and a doubled `-Z` is told as a
  // duplicate with or without unstable features. `-help` is read as a cluster of short options,
  // where h is known and e is the first that is not. 18446744073709551616 is 2^64, one more than a
  // 64-bit unsigned integer holds, so it is told as too large and not as an invalid digit.
  const ErrorCase cases[] = {
      {{"--list", "--list"}, {}, "Option 'list' given more than once"},
      {{"-q", "--quiet"}, {}, "Option 'quiet' given more than once"},
      {{"--help", "--bogus"}, {}, "Unrecognized option: 'bogus'"},
      {{"-help"}, {}, "Unrecognized option: 'e'"},
      {{"--list=yes"}, {}, "Option 'list' does not take an argument"},
      {{"--test-threads"}, {}, "Argument to option 'test-threads' missing"},
      {{"--list", "-Z"}, {}, "Argument to option 'Z' missing"},
      {{"-Z", "unstable-options"}, {},
       "the option `Z` is accepted only when unstable features are enabled (set JUX_TEST_UNSTABLE)"},
      {{"-Z", "unstable-options", "-Z", "unstable-options"}, {}, "Option 'Z' given more than once"},
      {{"-Z", "unstable-options", "-Z", "unstable-options"}, kUnstable, "Option 'Z' given more than once"},
      {{"-Z", "anything"}, kUnstable, "Unrecognized option to `Z`"},
      {{"--fail-fast"}, {}, gated("fail-fast", "flag")},
      {{"--ensure-time", "--force-run-in-process"}, {}, gated("force-run-in-process", "flag")},
      {{"--exclude-should-panic"}, {}, gated("exclude-should-panic", "flag")},
      {{"--report-time"}, {}, gated("report-time", "flag")},
      {{"--ensure-time"}, {}, gated("ensure-time", "flag")},
      {{"--shuffle"}, {{"JUX_TEST_SHUFFLE", "1"}}, gated("shuffle", "flag")},
      {{"--shuffle-seed", "5"}, {}, gated("shuffle-seed", "option")},
      {{"-Zunstable-options", "--shuffle-seed", "five"}, kUnstable,
       "argument for --shuffle-seed must be a number (error: invalid digit found in string)"},
      {{"--ignored", "--include-ignored"}, {}, "the options --include-ignored and --ignored are mutually exclusive"},
      {{"--include-ignored", "--ignored"}, {}, "the options --include-ignored and --ignored are mutually exclusive"},
      {{"--test-threads", "0"}, {}, "argument for --test-threads must not be 0"},
      {{"--test-threads", "-1"}, {},
       "argument for --test-threads must be a number > 0 (error: invalid digit found in string)"},
      // The next element is the value, even "--".
      {{"--test-threads", "--", "golden_setup"}, {},
       "argument for --test-threads must be a number > 0 (error: invalid digit found in string)"},
      {{"--test-threads="}, {},
       "argument for --test-threads must be a number > 0 (error: cannot parse integer from empty string)"},
      {{"--test-threads", "18446744073709551616"}, {},
       "argument for --test-threads must be a number > 0 (error: number too large to fit in target type)"},
      {{"--color", "AUTO"}, {}, "argument for --color must be auto, always, or never (was AUTO)"},
      {{"--color="}, {}, "argument for --color must be auto, always, or never (was )"},
      {{"--format", "json"}, {}, gated("json", "format")},
      {{"--format", "junit"}, {}, gated("junit", "format")},
      {{"--format", "yaml"}, {}, "argument for --format must be pretty, terse, json or junit (was yaml)"},
      // The shuffle-seed setting is not read when the option is refused.
      {{"--shuffle-seed", "1"}, {{"JUX_TEST_SHUFFLE_SEED", "x"}}, gated("shuffle-seed", "option")},
  };
  for (const auto& c : cases) {
    const auto r = jux(c.args, c.env);
    // The rows share one loop and the same three checks, so the printed arguments are what tells a
    // failing row from the others.
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, 101) << what;
    EXPECT_EQ(r.out, "") << what;
    // The whole of standard error is compared, so a second line, such as a usage hint after the
    // error, would fail the case as well.
    EXPECT_EQ(r.err, "error: " + c.message + "\n") << what;
  }
}

TEST(CommandLine, HelpComesAfterTheSplitAndBeforeEverythingElse) {
  const auto help = jux({"--help"});
  // These are ASSERTs because help.out is the reference for the loop below: comparing the other
  // forms with a wrong text would prove nothing.
  ASSERT_EQ(help.status, 0);
  ASSERT_EQ(help.err, "");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; a
  // usage line found further on does not count. The line shows the program by the path it was
  // started with.
  ASSERT_EQ(help.out.rfind("Usage: " + e2e::golden_jux() + " [OPTIONS] [FILTERS...]\n", 0), 0u);
  // `-Z anything`, `--format bogus` and `--test-threads 0` are each refused when given without
  // help. Here they pass, since the split into options only looks at names and at whether a value
  // is present, and values are judged after help. An unknown name still fails in the split, which
  // is why `--help --bogus` stands among the refusals above.
  for (const Args& args : {Args{"-h"}, Args{"--h"}, Args{"-qh"}, Args{"-h", "-Z", "anything"},
                           Args{"--help", "--format", "bogus"}, Args{"--list", "--help", "--test-threads", "0"}}) {
    const auto r = jux(args);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, help.out) << ::testing::PrintToString(args);
    EXPECT_EQ(r.err, "") << ::testing::PrintToString(args);
  }
}

TEST(CommandLine, DashesAsFilters) {
  const std::vector<std::string>& all = e2e::golden_tests();
  struct Case {
    Args args;
    std::string out;
  };
  // Only the first "--" ends the options. What follows it is a filter even if it looks like an
  // option, so `-q` after it does not make the run quiet but is passed to golden_tests_selected as
  // a filter beside golden_setup. A lone "-" is a filter too, and selects nothing.
  const Case cases[] = {
      {{"--list", "--", "--list"}, "0 tests, 0 benchmarks\n"},
      {{"--list", "-"}, "0 tests, 0 benchmarks\n"},
      {{"--list", "--", "-q", "golden_setup"}, e2e::listing_of(e2e::golden_tests_selected({"-q", "golden_setup"}))},
      {{"--list", ""}, e2e::listing_of(all)},
  };
  for (const auto& c : cases) {
    const auto r = jux(c.args);
    // Selecting no test is a success and not an error, so the rows that list 0 tests expect status
    // 0 like the rest.
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.err, "") << ::testing::PrintToString(c.args);
  }
  // Without --list, "--" makes "--list" a filter that selects nothing.
  const auto run = jux({"--", "--list"});
  // A real run that selects nothing also succeeds. Its summary must count the whole suite as
  // filtered out, which shows that the filter dropped the tests and that the suite was not simply
  // empty.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(e2e::scrub(run.out),
            "\nrunning 0 tests\n\ntest result: ok. 0 passed; 0 failed; 0 ignored; 0 measured; " +
                std::to_string(all.size()) + " filtered out; finished in #s\n\n");
}

// A stop names thread 'main' and the message, on standard error only.
void expect_stop(const e2e::ProcessResult& r, const std::string& message, const std::string& what) {
  // The place after "panicked at" changes whenever the runner's source moves, so it is cut down to
  // "#". The pattern stops at the line end and cannot swallow the message below it. Being static,
  // the expression is compiled once for all the calls.
  static const std::regex where(R"(panicked at [^\n]*:\n)");
  EXPECT_EQ(r.status, 101) << what;
  EXPECT_EQ(r.out, "") << what;
  // Scrubbing comes first and turns the thread's id into "#"; the replacement then does the same
  // for the source place, and only after both does the text have the fixed form of head.
  const std::string err = std::regex_replace(e2e::scrub(r.err), where, "panicked at #:\n");
  const std::string head = "\nthread 'main' (#) panicked at #:\n" + message + "\n";
  // Only the start is compared, so more text may follow the message. If standard error is shorter
  // than head, substr gives what there is and the check fails with the full text shown, without
  // throwing.
  EXPECT_EQ(err.substr(0, head.size()), head) << what << "\n" << r.err;
}

TEST(Settings, TimeLimitSettingsStopTheRunnerInOrder) {
  // `--report-time` is what makes the runner read the limits, and `--list` keeps the accepted case
  // at the end from running the suite. The cases thus also show that the limits are read for a
  // listing when a timing flag is given.
  const Args report = {"-Z", "unstable-options", "--report-time", "--list"};
  struct Case {
    e2e::EnvChanges env;
    std::string message;
  };
  // Each value is a pair "warn,critical". 600,500 is refused because the warning would come after
  // the critical time, and 2,1 likewise. In the case with all three variables, the unit pair
  // 500,500 is good, so the integration pair is read and stops at x, and the bad documentation
  // value 5 is never reached.
  const Case cases[] = {
      {{{"JUX_TEST_TIME_UNIT", "500"}},
       "Duration variable JUX_TEST_TIME_UNIT expected to have 2 numbers separated by comma, but got 500"},
      {{{"JUX_TEST_TIME_UNIT", "a,1"}},
       "Duration value in variable JUX_TEST_TIME_UNIT is expected to be a number, but got a"},
      {{{"JUX_TEST_TIME_UNIT", "600,500"}}, "Test execution warn time should be less or equal to the critical time"},
      // Unit first, then integration, then documentation tests.
      {{{"JUX_TEST_TIME_UNIT", "500,500"}, {"JUX_TEST_TIME_INTEGRATION", "1,x"}, {"JUX_TEST_TIME_DOCTEST", "5"}},
       "Duration value in variable JUX_TEST_TIME_INTEGRATION is expected to be a number, but got x"},
      {{{"JUX_TEST_TIME_INTEGRATION", "5"}, {"JUX_TEST_TIME_UNIT", "9"}},
       "Duration variable JUX_TEST_TIME_UNIT expected to have 2 numbers separated by comma, but got 9"},
      {{{"JUX_TEST_TIME_DOCTEST", "2,1"}}, "Test execution warn time should be less or equal to the critical time"},
  };
  // The case is copied, not referenced, since the table is const and the next line adds to the
  // environment. Without that addition `-Z` would be refused before the limits are read.
  for (auto c : cases) {
    c.env.emplace("JUX_TEST_UNSTABLE", "");
    expect_stop(jux(report, c.env), c.message, c.message);
  }
  // Equal times are accepted, and without a timing flag nothing is read.
  auto ok = jux(report, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_TIME_UNIT", "500,500"}});
  EXPECT_EQ(ok.status, 0) << ok.err;
  ok = jux({"--list", "--exact", "golden_setup"}, {{"JUX_TEST_TIME_UNIT", "500"}});
  EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST(Settings, ShuffleSeedSettingStopsOnlyWhenRead) {
  // Unlike the thread count, the seed is read for a listing too, so `--list` is enough to reach it
  // and no test has to run.
  const Args z = {"-Z", "unstable-options", "--list", "--exact", "golden_setup"};
  expect_stop(jux(z, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE_SEED", "abc"}}),
              "JUX_TEST_SHUFFLE_SEED should be a number, but is `abc`", "bad seed");
  expect_stop(jux(z, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE_SEED", ""}}),
              "JUX_TEST_SHUFFLE_SEED should be a number, but is ``", "empty seed");
  // Not read without unstable options, nor when the option gives the seed.
  EXPECT_EQ(jux({"--list", "--exact", "golden_setup"}, {{"JUX_TEST_SHUFFLE_SEED", "abc"}}).status, 0);
  // The setting stays at the bad value abc while the option gives 3, so status 0 can only mean
  // that the setting was not looked at.
  Args seeded = z;
  seeded.insert(seeded.end(), {"--shuffle-seed", "3"});
  EXPECT_EQ(jux(seeded, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE_SEED", "abc"}}).status, 0);
}

TEST(Settings, ThreadCountSettingStopsTheRunBeforeItsFirstLine) {
  // Zero, text, nothing and a negative number all get the same message, which quotes the value as
  // it was given. This differs from `--test-threads`, where the command line has a text of its own
  // for each kind of fault.
  for (const char* value : {"0", "many", "", "-2"}) {
    expect_stop(jux({"golden_setup"}, {{"JUX_TEST_THREADS", value}}),
                "JUX_TEST_THREADS should be a positive integer, but is `" + std::string(value) + "`", value);
  }
  // The option wins, and a listing never reads the setting.
  auto r = jux({"--list", "--exact", "golden_setup"}, {{"JUX_TEST_THREADS", "0"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "golden_setup: test\n\n1 test, 0 benchmarks\n");
  // After "--", `--none` is a filter and not an option. Without `--list` the run goes through its
  // start, where the setting would be read, so success here shows that the option took its place.
  r = jux({"--test-threads", "1", "--", "--none"}, {{"JUX_TEST_THREADS", "0"}});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Settings, GoldenSettingsStopTheRunBeforeItsFirstLine) {
  // A timeout is digits with an optional fraction that has digits on both sides of the point. So
  // .5 and 5. are refused, as are an exponent, a sign, a unit and a leading space, and 0.0 has the
  // right form but is not positive.
  const std::pair<const char*, const char*> bad[] = {
      {"JUX_BLESS", "yes"}, {"JUX_BLESS", ""},       {"JUX_DIFF", "2"},           {"JUX_TOOL_TIMEOUT", "0"},
      {"JUX_TOOL_TIMEOUT", "0.0"}, {"JUX_TOOL_TIMEOUT", "-1"}, {"JUX_TOOL_TIMEOUT", "1e3"}, {"JUX_TOOL_TIMEOUT", "5s"},
      {"JUX_TOOL_TIMEOUT", ".5"},  {"JUX_TOOL_TIMEOUT", "5."},  {"JUX_TOOL_TIMEOUT", ""},    {"JUX_TOOL_TIMEOUT", " 5"},
  };
  for (const auto& [name, value] : bad) {
    // The name is a C string, so it is made a std::string to compare its characters; comparing the
    // pointers would not do that.
    std::string should_be = std::string(name) == "JUX_TOOL_TIMEOUT" ? "a positive number of seconds" : "0 or 1";
    expect_stop(jux({"golden_setup"}, {{name, value}}),
                std::string(name) + " should be " + should_be + ", but is `" + value + "`", value);
  }
  // Good values run; a listing never reads the settings.
  for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
           {"JUX_BLESS", "0"}, {"JUX_DIFF", "1"}, {"JUX_TOOL_TIMEOUT", "60"}, {"JUX_TOOL_TIMEOUT", "99999999999999999999.5"}}) {
    // A test is really run here, as a listing would pass with bad values too. The timeout with
    // twenty digits before its point does not fit a 64-bit integer and must still be accepted.
    auto r = jux({"--exact", "golden_stop_all"}, {{name, value}});
    EXPECT_EQ(r.status, 0) << name << "=" << value << "\n" << r.err;
  }
  EXPECT_EQ(jux({"--list", "--exact", "golden_setup"}, {{"JUX_TOOL_TIMEOUT", "x"}}).status, 0);
}

TEST(Settings, MinStackSettingStopsTheRunBeforeItsFirstLine) {
  // 1e6 is refused because only plain digits count, and 99999999999999999999 because it is above
  // the 64-bit limit of about 1.8e19. Both get the same message as text does.
  for (const char* value : {"", "big", "-1", "1e6", "99999999999999999999"}) {
    expect_stop(jux({"golden_setup"}, {{"JUX_MIN_STACK", value}}),
                "JUX_MIN_STACK should be a number of bytes, but is `" + std::string(value) + "`", value);
  }
  // A listing starts no thread and never reads it; a bad thread count is told first.
  EXPECT_EQ(jux({"--list", "--exact", "golden_setup"}, {{"JUX_MIN_STACK", "big"}}).status, 0);
  expect_stop(jux({"golden_setup"}, {{"JUX_MIN_STACK", "big"}, {"JUX_TEST_THREADS", "0"}}),
              "JUX_TEST_THREADS should be a positive integer, but is `0`", "both bad");
  // A leading plus is accepted in front of the digits, while the minus in the loop above is not.
  const auto r = jux({"--test-threads", "1", "--", "--none"}, {{"JUX_MIN_STACK", "+65536"}});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Settings, JunitFormStopsTheRunBeforeItsFirstLine) {
  const test_support::ScratchDir dir("jux_junit_form_");
  const std::string file = (dir / "report.xml").string();
  // The names are matched exactly: a capital letter or a trailing space is enough for a refusal.
  for (const char* value : {"", "Strict", "junit-4", "surefire "}) {
    expect_stop(jux({"golden_setup"}, {{"XML_OUTPUT_FILE", file}, {"JUX_TEST_JUNIT_FORM", value}}),
                "JUX_TEST_JUNIT_FORM should be strict or surefire, but is `" + std::string(value) + "`", value);
  }
  // One check after the loop covers all its runs, as they share the path: a file left by an
  // earlier one would still be there. The form must therefore be judged before the report is
  // created.
  EXPECT_FALSE(std::filesystem::exists(file));
  // Without a JUnit file the form is never read.
  const auto r = jux({"--exact", "golden_setup"}, {{"JUX_TEST_JUNIT_FORM", "x"}});
  EXPECT_EQ(r.status, 0) << r.err;
}

// Each setting is looked at in its step of the parse or of the run's start,
// so where a bad one meets a command-line error or another bad setting,
// the earlier step speaks and the later one is never reached.
TEST(Settings, BadValuesAndCommandLineErrorsMeetInTheOrderOfTheSteps) {
  const test_support::ScratchDir dir("jux_steps_");
  // The directory "missing" is never created, so opening this log file fails. That makes the step
  // of opening it visible in the order of the steps.
  const std::string no_log = (dir / "missing" / "log.txt").string();
  const Args z = {"-Z", "unstable-options"};
  // Puts `-Z unstable-options` in front of the given arguments, working on its own copy. The cases
  // that use it also set JUX_TEST_UNSTABLE, without which that pair would itself be the error.
  auto with_z = [&](Args more) {
    more.insert(more.begin(), z.begin(), z.end());
    return more;
  };
  // Exactly one of stop and error is filled in a case, and the loop picks its check by whether
  // stop is empty. A new case that fills both would have its error ignored.
  struct Case {
    Args args;
    e2e::EnvChanges env;
    std::string stop;   // the stop's message, or
    std::string error;  // the error line's text
  };
  const std::string color = "argument for --color must be auto, always, or never (was bogus)";
  // Each case sets at least two things wrong and expects only the earlier one to be told, so
  // moving a step in the runner shows up here. With JUX_REVIEW and JUX_DIFF both x, for example,
  // JUX_DIFF is named, so it is read first; the clash of review and bless is told when both values
  // are good by themselves.
  const Case cases[] = {
      // Time limits (step 5) and the shuffle seed (7) come before --color (14).
      {with_z({"--report-time", "--color", "bogus"}), {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_TIME_UNIT", "5"}},
       "Duration variable JUX_TEST_TIME_UNIT expected to have 2 numbers separated by comma, but got 5", ""},
      {with_z({"--color", "bogus"}), {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE_SEED", "x"}},
       "JUX_TEST_SHUFFLE_SEED should be a number, but is `x`", ""},
      {with_z({"--ignored", "--include-ignored"}), {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE_SEED", "x"}},
       "JUX_TEST_SHUFFLE_SEED should be a number, but is `x`", ""},
      // A gated flag (4) before the time limits.
      {{"--report-time"}, {{"JUX_TEST_TIME_UNIT", "5"}}, "", gated("report-time", "flag")},
      // The shard and JUnit file settings come after every option.
      {{"--color", "bogus"}, {{"TEST_TOTAL_SHARDS", "0"}}, "", color},
      {{"--format", "yaml"}, {{"XML_OUTPUT_FILE", ""}}, "",
       "argument for --format must be pretty, terse, json or junit (was yaml)"},
      {with_z({"--report-time"}), {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_TIME_UNIT", "5"}, {"TEST_TOTAL_SHARDS", "0"}},
       "Duration variable JUX_TEST_TIME_UNIT expected to have 2 numbers separated by comma, but got 5", ""},
      // The parse before the run's start: shards, then the thread count,
      // retries and stack size, then the golden library's settings.
      {{}, {{"TEST_TOTAL_SHARDS", "0"}, {"JUX_TEST_THREADS", "0"}},
       "TEST_TOTAL_SHARDS should be a positive integer, but is `0`", ""},
      {{}, {{"JUX_TEST_THREADS", "0"}, {"JUX_TEST_RETRIES", "x"}, {"JUX_BLESS", "x"}},
       "JUX_TEST_THREADS should be a positive integer, but is `0`", ""},
      {{}, {{"JUX_TEST_RETRIES", "x"}, {"JUX_MIN_STACK", "x"}, {"JUX_BLESS", "x"}},
       "JUX_TEST_RETRIES should be a number, but is `x`", ""},
      {{}, {{"JUX_MIN_STACK", "x"}, {"JUX_BLESS", "x"}}, "JUX_MIN_STACK should be a number of bytes, but is `x`", ""},
      {{}, {{"JUX_REVIEW", "x"}, {"JUX_DIFF", "x"}, {"JUX_BLESS", "1"}}, "JUX_DIFF should be 0 or 1, but is `x`", ""},
      {{}, {{"JUX_REVIEW", "1"}, {"JUX_BLESS", "1"}},
       "JUX_REVIEW and JUX_BLESS cannot both be on: bless writes every differing golden file without asking", ""},
  };
  for (const auto& c : cases) {
    const std::string what = ::testing::PrintToString(c.args) + " " + ::testing::PrintToString(c.env);
    const auto r = jux(c.args, c.env);
    if (!c.stop.empty()) {
      expect_stop(r, c.stop, what);
    } else {
      EXPECT_EQ(r.status, 101) << what;
      EXPECT_EQ(r.out, "") << what;
      EXPECT_EQ(r.err, "error: " + c.error + "\n") << what;
    }
  }
  // The log file opens after the run's own settings are parsed and before
  // the golden library's.
  auto r = jux({"--logfile", no_log}, {{"JUX_TEST_THREADS", "0"}, {"JUX_BLESS", "x"}});
  // The deprecation warning is already on standard output when the run stops, so expect_stop,
  // which wants that output empty, cannot be used here.
  EXPECT_EQ(r.out, "warning: `--logfile` is deprecated");
  EXPECT_TRUE(e2e::scrub(r.err).starts_with("\nthread 'main' (#) panicked at ")) << r.err;
  EXPECT_NE(r.err.find("\nJUX_TEST_THREADS should be a positive integer, but is `0`\n"), std::string::npos) << r.err;
  // Now the thread count is fine and the log cannot be opened, so the failure is an error line
  // about input and output, not a stop over JUX_BLESS, which is still bad.
  r = jux({"--logfile", no_log}, {{"JUX_BLESS", "x"}});
  EXPECT_EQ(r.status, 101);
  // Only the start is checked, because the rest describes the failed opening.
  EXPECT_TRUE(r.err.starts_with("error: io error when running tests: ")) << r.err;
  // A listing parses no setting of the run's start.
  r = jux({"--list", "--exact", "golden_setup"}, {{"JUX_TEST_THREADS", "0"}, {"JUX_BLESS", "x"}, {"JUX_MIN_STACK", "x"}});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(CommandLine, LogfileWarningHasNoLineEnd) {
  const test_support::ScratchDir dir("jux_logfile_");
  const auto log = dir / "out.txt";
  const auto r = jux({"--list", "--logfile", log.string(), "--exact", "golden_setup"});
  EXPECT_EQ(r.status, 0);
  // The warning runs straight into the first listed name, since nothing ends its line. Scripts
  // that read the listing see this, so the missing line end is pinned as it is.
  EXPECT_EQ(r.out, "warning: `--logfile` is deprecatedgolden_setup: test\n\n1 test, 0 benchmarks\n");
  EXPECT_EQ(r.err, "");
  // The log has its own form, the kind before the name and no count at the end, where standard
  // output has the name first.
  EXPECT_EQ(e2e::read_file(log), "test golden_setup\n");
}

}  // namespace
