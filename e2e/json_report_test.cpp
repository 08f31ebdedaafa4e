// The JSON event stream and discovery listing, as users of `--format json` see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "e2e/report_tools.hpp"

namespace {
using e2e::run_unstable;

// Splits at line feeds and drops them. A final line feed adds no empty last line: "a\nb\n" and
// "a\nb" both give {a, b}, and empty text gives no lines. The builders below end their lines with
// a line feed, so tests that compare single lines add one or cut one off.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  if (at != text.size()) lines.push_back(text.substr(at));
  return lines;
}

std::string started(const std::string& name) {
  return "{ \"type\": \"test\", \"event\": \"started\", \"name\": \"" + name + "\" }\n";
}

// The exec_time is written as `#`, the mark e2e::scrub leaves in place of a time, so compare this
// line only with scrubbed output. The four counts share one type, so the compiler will not catch a
// swapped pair: the order is passed, failed, ignored, filtered out.
std::string suite_line(std::string_view event, std::size_t passed, std::size_t failed, std::size_t ignored,
                       std::size_t filtered) {
  return "{ \"type\": \"suite\", \"event\": \"" + std::string(event) + "\", \"passed\": " + std::to_string(passed) +
         ", \"failed\": " + std::to_string(failed) + ", \"ignored\": " + std::to_string(ignored) +
         ", \"measured\": 0, \"filtered_out\": " + std::to_string(filtered) + ", \"exec_time\": # }\n";
}

// How many tests the suite has.
std::size_t all_tests() { return e2e::golden_tests().size(); }

// The first line of a run of `tests` tests.
std::string started_suite(std::size_t tests) {
  return "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": " + std::to_string(tests) + " }\n";
}

// The stream of a one-thread run of the whole suite, each result line made by `result`.
template <class Result>
std::string serial_run(Result result, const std::string& last_line) {
  // Works only for one thread, where each result directly follows its start and tests run in the
  // order of golden_tests(). `result` must end its line with a line feed itself.
  std::string out = started_suite(all_tests());
  for (const auto& name : e2e::golden_tests()) out += started(name) + result(name);
  return out + last_line;
}

// The raw values of `"key": <value>` in the order they stand in `out`.
std::vector<std::string> numbers(const std::string& out, const std::string& key) {
  // A value ends at the first space, comma or closing brace, and a string keeps its quotes:
  // `"name": "golden_setup" }` gives `"golden_setup"` with them. A string holding a space would be
  // cut short. The key goes into the pattern unescaped, so it must hold no regex special
  // characters.
  const std::regex pattern("\"" + key + "\": ([^ ,}]+)");
  std::vector<std::string> values;
  // The iterator keeps a pointer to the regex, so `pattern` has to be a named object that outlives
  // the loop. Element 1 of a match is the captured value without its key.
  for (std::sregex_iterator it(out.begin(), out.end(), pattern), end; it != end; ++it) values.push_back((*it)[1]);
  return values;
}

void expect_valid_json(const e2e::ProcessResult& r) {
  EXPECT_EQ(e2e::json_lines_problem(r.out), "") << r.out;
}

// The environment variable is set but -Z unstable-options is not passed: the variable alone must
// not unlock either format. The refusal goes to stderr and leaves stdout empty, so a consumer of
// the stream sees no partial report.
TEST(JsonReport, RefusedWithoutUnstableOptions) {
  for (const std::string format : {"json", "junit"}) {
    auto r = e2e::run({.program = e2e::golden_jux(),
                         .args = {"--format", format},
                         .env = {{"JUX_TEST_UNSTABLE", "1"}}});
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: the \"" + format +
                         "\" format is accepted only with -Z unstable-options, when unstable features are enabled\n");
  }
}

// The listing whole; each span must cover the test's name in the suite source.
TEST(JsonReport, DiscoveryListing) {
  auto r = run_unstable(e2e::golden_jux(), {"--list", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  expect_valid_json(r);
  // The positions are read from the output and later pasted back into the expected text, so the
  // final comparison cannot judge them. The loop does that against the suite source.
  const auto start_lines = numbers(r.out, "start_line");
  const auto start_cols = numbers(r.out, "start_col");
  const auto end_lines = numbers(r.out, "end_line");
  const auto end_cols = numbers(r.out, "end_col");
  const std::vector<std::string>& names = e2e::golden_tests();
  ASSERT_EQ(start_lines.size(), names.size()) << r.out;
  const auto source = e2e::suite_source_lines();

  std::string expected = "{ \"type\": \"suite\", \"event\": \"discovery\" }\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::size_t line = std::stoul(start_lines[i]), col = std::stoul(start_cols[i]);
    EXPECT_EQ(end_lines[i], start_lines[i]) << name;
    // The end column is exclusive: golden_setup has 12 characters, so a start at column 6 must end
    // at column 18.
    EXPECT_EQ(std::stoul(end_cols[i]), col + name.size()) << name;
    // Lines count from 1. Stopping here keeps `line - 1` from wrapping around at 0 and from
    // indexing past the end of the source.
    ASSERT_TRUE(line >= 1 && line <= source.size()) << name;
    EXPECT_EQ(source[line - 1].substr(col - 1, name.size()), name) << "line " << line;
    expected += "{ \"type\": \"test\", \"event\": \"discovered\", \"name\": \"" + name +
                "\", \"ignore\": false, \"ignore_message\": \"\", \"source_path\": \"tests/golden_jux.cpp\", "
                "\"start_line\": " + start_lines[i] + ", \"start_col\": " + start_cols[i] +
                ", \"end_line\": " + end_lines[i] + ", \"end_col\": " + end_cols[i] + " }\n";
  }
  const std::string count = std::to_string(names.size());
  expected += "{ \"type\": \"suite\", \"event\": \"completed\", \"tests\": " + count +
              ", \"benchmarks\": 0, \"total\": " + count + ", \"ignored\": 0 }\n";
  EXPECT_EQ(r.out, expected);
}

TEST(JsonReport, ListingFollowsTheSelection) {
  auto r = run_unstable(e2e::golden_jux(), {"--list", "--format", "json", "--exact", "golden_setup"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_valid_json(r);
  const auto lines = lines_of(r.out);
  // The opening suite line, the one selected test and the closing totals. The totals count only
  // the selection, and the listing has no field for what was filtered out.
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_TRUE(lines[1].starts_with("{ \"type\": \"test\", \"event\": \"discovered\", \"name\": \"golden_setup\", "));
  EXPECT_EQ(lines[2], "{ \"type\": \"suite\", \"event\": \"completed\", \"tests\": 1, \"benchmarks\": 0, "
                      "\"total\": 1, \"ignored\": 0 }");
}

TEST(JsonReport, PassingRunOneThread) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "json", "--test-threads", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  expect_valid_json(r);
  EXPECT_EQ(e2e::scrub(r.out),
            serial_run([](const std::string& n) { return "{ \"type\": \"test\", \"name\": \"" + n + "\", \"event\": \"ok\" }\n"; },
                       suite_line("ok", all_tests(), 0, 0, 0)));
}

// In parallel the lines come in the order tests finish: the same lines, each
// test's result after its start, and nothing torn.
TEST(JsonReport, PassingRunInParallel) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "json", "--test-threads", "4"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_valid_json(r);
  auto lines = lines_of(e2e::scrub(r.out));
  // A start and a result for each test, plus the suite's first and last lines: 10 tests would give
  // 22 lines. It must be an ASSERT, as front(), back() and the inner range below need those two
  // outer lines.
  ASSERT_EQ(lines.size(), 2 * all_tests() + 2) << r.out;
  EXPECT_EQ(lines.front() + "\n", started_suite(all_tests()));
  EXPECT_EQ(lines.back() + "\n", suite_line("ok", all_tests(), 0, 0, 0));
  std::vector<std::string> expected;
  for (const auto& name : e2e::golden_tests()) {
    const std::string start = started(name).substr(0, started(name).size() - 1);
    const std::string result = "{ \"type\": \"test\", \"name\": \"" + name + "\", \"event\": \"ok\" }";
    const auto s = std::find(lines.begin(), lines.end(), start), e = std::find(lines.begin(), lines.end(), result);
    // A missing start line leaves `s` at the end, so this fails. A missing result leaves `e` at
    // the end and can pass here; the comparison of the sorted lines catches that case.
    EXPECT_TRUE(s < e) << name;
    expected.push_back(start);
    expected.push_back(result);
  }
  // Sorting both sides removes the finishing order, which varies between runs, while a lost,
  // doubled or torn line still shows as a difference.
  std::vector<std::string> middle(lines.begin() + 1, lines.end() - 1);
  std::sort(middle.begin(), middle.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(middle, expected);
}

// A failing golden (edited exit code): the result carries the abort report
// as "stdout", which opens with the escaped line feed.
TEST(JsonReport, FailingRun) {
  e2e::reset_fixture_root();
  // The tool's real exit code is 0 and the edited golden asks for 1, which gives the "left: 0" and
  // "right: 1" of the report below.
  e2e::write_file(e2e::fixture_root() / "tests/golden/jux/setup.exitcode", "1\n");
  auto r = run_unstable(e2e::golden_jux_fixture(), {"--format", "json", "--exact", "golden_setup"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  expect_valid_json(r);
  // The line and column of the assertion move with edits to the suite source, so they are masked
  // here in addition to what scrub replaces.
  static const std::regex location(R"(golden_jux\.cpp:[0-9]+:[0-9]+:)");
  const auto lines = lines_of(std::regex_replace(e2e::scrub(r.out), location, "golden_jux.cpp:#:#:"));
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[0] + "\n", started_suite(1));
  EXPECT_EQ(lines[1] + "\n", started("golden_setup"));
  // The doubled backslashes stand for the two characters `\n` in the JSON text; a real line feed
  // would have split the event into several lines. Only the start and the end of the report are
  // pinned, not what stands between them.
  EXPECT_TRUE(lines[2].starts_with(
      "{ \"type\": \"test\", \"name\": \"golden_setup\", \"event\": \"failed\", \"stdout\": \"\\nthread "
      "'golden_setup' (#) panicked at tests/golden_jux.cpp:#:#:\\nassertion `left == right` failed: exit code "
      "mismatch for setup\\n  left: 0\\n right: 1\\n"))
      << lines[2];
  EXPECT_TRUE(lines[2].ends_with("\\n\" }")) << lines[2];
  // --exact ran one test, so all the others count as filtered out.
  EXPECT_EQ(lines[3] + "\n", suite_line("failed", 0, 1, 0, all_tests() - 1));
}

// Passing tests of this suite print nothing: no "stdout" even when asked for.
TEST(JsonReport, ShowOutputAddsNothingForSilentTests) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "json", "--show-output", "--test-threads", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_valid_json(r);
  EXPECT_EQ(e2e::scrub(r.out),
            serial_run([](const std::string& n) { return "{ \"type\": \"test\", \"name\": \"" + n + "\", \"event\": \"ok\" }\n"; },
                       suite_line("ok", all_tests(), 0, 0, 0)));
}

TEST(JsonReport, ReportTime) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "json", "--report-time", "--test-threads", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_valid_json(r);
  EXPECT_EQ(e2e::scrub(r.out),
            serial_run([](const std::string& n) {
                         return "{ \"type\": \"test\", \"name\": \"" + n + "\", \"event\": \"ok\", \"exec_time\": # }\n";
                       },
                       suite_line("ok", all_tests(), 0, 0, 0)));
  // Taken from the raw output, since scrubbing has turned the times into `#`. The extra value is
  // the suite's closing line, which carries a time even without --report-time.
  const auto times = numbers(r.out, "exec_time");
  EXPECT_EQ(times.size(), all_tests() + 1);
  for (const auto& time : times) {
    // Plain decimals in their shortest form: 0, 12 and 0.25 match, while 0.250, 01.5, 1. and 1e-05
    // do not.
    EXPECT_TRUE(std::regex_match(time, std::regex(R"((0|[1-9][0-9]*)(\.[0-9]*[1-9])?)"))) << time;
  }
}

TEST(JsonReport, EnsureTimeWithZeroLimits) {
  // With both limits at zero each test overruns, so tests that otherwise pass are reported as
  // failed, with a reason and no "stdout", and the run exits with 101.
  auto r = run_unstable(e2e::golden_jux(), {"--format", "json", "--ensure-time", "--test-threads", "1"},
                        {{"JUX_TEST_TIME_INTEGRATION", "0,0"}});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  expect_valid_json(r);
  EXPECT_EQ(e2e::scrub(r.out),
            serial_run([](const std::string& n) {
                         return "{ \"type\": \"test\", \"name\": \"" + n +
                                "\", \"event\": \"failed\", \"exec_time\": #, \"reason\": \"time limit exceeded\" }\n";
                       },
                       suite_line("failed", 0, all_tests(), 0, 0)));
}

TEST(JsonReport, ShuffleSeed) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "json", "--shuffle-seed", "42", "--test-threads", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_valid_json(r);
  const auto lines = lines_of(e2e::scrub(r.out));
  ASSERT_EQ(lines.size(), 2 * all_tests() + 2) << r.out;
  EXPECT_EQ(lines[0], "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": " + std::to_string(all_tests()) +
                          ", \"shuffle_seed\": 42 }");
  std::vector<std::string> names;
  for (std::size_t i = 1; i + 1 < lines.size(); i += 2) {
    // The shuffled order is not pinned, so the name comes from the output. It still has its
    // quotes, which is why the expected lines add none and the push below strips them.
    const auto name = numbers(lines[i], "name").at(0);
    EXPECT_EQ(lines[i], "{ \"type\": \"test\", \"event\": \"started\", \"name\": " + name + " }");
    EXPECT_EQ(lines[i + 1], "{ \"type\": \"test\", \"name\": " + name + ", \"event\": \"ok\" }");
    names.push_back(name.substr(1, name.size() - 2));
  }
  std::sort(names.begin(), names.end());
  // Shows that each test ran exactly once. It relies on golden_tests() being in sorted order.
  EXPECT_EQ(names, e2e::golden_tests());
  EXPECT_EQ(lines.back() + "\n", suite_line("ok", all_tests(), 0, 0, 0));
}

// Ignored tests still get a start line before their result, and a run that ignores everything ends
// "ok" with status 0.
TEST(JsonReport, BenchWithoutTestsIgnoresAll) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "json", "--bench", "--test-threads", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_valid_json(r);
  EXPECT_EQ(e2e::scrub(r.out),
            serial_run([](const std::string& n) {
                         return "{ \"type\": \"test\", \"name\": \"" + n + "\", \"event\": \"ignored\" }\n";
                       },
                       suite_line("ok", 0, 0, all_tests(), 0)));
}

// A filter that matches nothing is a success: only the suite's two lines appear, with a test_count
// of 0 and the whole suite under filtered_out.
TEST(JsonReport, EverythingFilteredOut) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "json", "no_such_test"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_valid_json(r);
  EXPECT_EQ(e2e::scrub(r.out), started_suite(0) +
                                     suite_line("ok", 0, 0, 0, all_tests()));
}

}  // namespace

namespace {

// The synthetic suite's outcomes that the golden suite never produces: output
// of a passing test under --show-output, escapes and replacement characters,
// a runner message, an ignore message.
TEST(JsonReport, SyntheticOutcomes) {
  // Each entry of the plan becomes one test, named by its index and the entry. print and unit
  // pass, printodd and xwrong fail, ignoremsg is ignored, hence the 2, 2 and 1 in the last line
  // and the exit status 101.
  auto r = run_unstable(e2e::synthetic_suite(), {"--format", "json", "--show-output", "--test-threads", "1"},
                        {{"SYNTH_PLAN", "print,printodd,xwrong,ignoremsg,unit"}});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  expect_valid_json(r);
  // In this raw string a `\n` is the two characters of the JSON escape, and a real line break ends
  // an event. The "message" of xwrong is escaped twice: it quotes the failure text, turning
  // `"fizzle"` into `\"fizzle\"`, and JSON then makes that `\\\"fizzle\\\"`. unit prints nothing,
  // so it has no "stdout" even under --show-output.
  EXPECT_EQ(e2e::scrub(r.out),
            R"({ "type": "suite", "event": "started", "test_count": 5 }
{ "type": "test", "event": "started", "name": "t00000_print" }
{ "type": "test", "name": "t00000_print", "event": "ok", "stdout": "out from t00000_print\nerr from t00000_print\nthread of t00000_print\n" }
{ "type": "test", "event": "started", "name": "t00001_printodd" }
{ "type": "test", "name": "t00001_printodd", "event": "failed", "stdout": "]]> <?x \u0001\u001b[0m �� end <![CDATA[\n\nthread 't00001_printodd' (#) panicked at runner/synthetic/synthetic_suite.cpp:1:1:\nsynthetic failure after odd output\nnote: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n" }
{ "type": "test", "event": "started", "name": "t00002_xwrong" }
{ "type": "test", "name": "t00002_xwrong", "event": "failed", "stdout": "\nthread 't00002_xwrong' (#) panicked at runner/synthetic/synthetic_suite.cpp:1:1:\na \"fizzle\" happened\n", "message": "failure message did not contain the expected text\n    failure message: \"a \\\"fizzle\\\" happened\"\n expected substring: \"boom\"" }
{ "type": "test", "event": "started", "name": "t00003_ignoremsg" }
{ "type": "test", "name": "t00003_ignoremsg", "event": "ignored", "message": "not today" }
{ "type": "test", "event": "started", "name": "t00004_unit" }
{ "type": "test", "name": "t00004_unit", "event": "ok" }
{ "type": "suite", "event": "failed", "passed": 2, "failed": 2, "ignored": 1, "measured": 0, "filtered_out": 0, "exec_time": # }
)");
}

}  // namespace
