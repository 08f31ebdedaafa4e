/*
 * Checks the JSON output, in which every event is one object on a line of its own. A listing
 * writer covers discovery and a report writer covers the run; both write to the fixture's fake
 * terminal, which keeps the joined text and also each single write. The tests call the writers
 * directly, so nothing counts the results: the tally is filled in by hand, and the writer reads
 * show_output and the totals from it.
 */
#include "runner/report/json_report.hpp"
#include "runner/report/json_listing.hpp"

#include <gtest/gtest.h>

#include "test_support/fake_terminal.hpp"

namespace {
using namespace std::chrono_literals;
using runner::TestEntry;
using runner::TestOutcome;
using Kind = TestOutcome::Kind;

// The location fields turn up only in the discovery lines; start and result lines carry the name
// alone.
TestEntry entry(std::string_view name) {
  TestEntry e;
  e.name = name;
  e.source_path = "tests/parse_test.cpp";
  e.start_line = 195;
  e.start_col = 4;
  e.end_line = 195;
  e.end_col = 16;
  return e;
}

// The terminal must stay declared before the writer, whose initializer uses it.
struct JsonReport : ::testing::Test {
  test_support::FakeTerminal terminal;
  std::unique_ptr<runner::ReportWriter> writer = runner::make_json_writer(terminal);
  runner::RunTally tally;

  // The line a result writes.
  std::string result(const TestEntry& e, const TestOutcome& outcome, std::optional<std::chrono::nanoseconds> time,
                     std::string_view captured) {
    // Clearing first leaves just this result's writes, so the count of one below shows that the
    // line goes out whole.
    terminal.clear();
    EXPECT_TRUE(writer->test_result(e, outcome, time, captured, tally).ok());
    EXPECT_EQ(terminal.writes.size(), 1u);
    return terminal.text;
  }
};

// The ignore flag and message are written even when they are false and empty, so each discovered
// line has the same fields. Quotes, tabs and backslashes are escaped in the values.
TEST_F(JsonReport, DiscoveryLines) {
  TestEntry odd = entry("needs \"quotes\"");
  odd.ignore = true;
  odd.ignore_message = "slow\tnet";
  odd.source_path = "tests\\parse_test";
  auto listing = runner::make_json_listing(terminal);
  ASSERT_TRUE(listing->discovery_start().ok());
  ASSERT_TRUE(listing->test_discovered(entry("parse_nested"), "test").ok());
  ASSERT_TRUE(listing->test_discovered(odd, "benchmark").ok());
  // The total is tests plus benchmarks, here 1 + 1 = 2. Ignored entries are among those already
  // and are not added again.
  ASSERT_TRUE(listing->discovery_finish({.tests = 1, .benchmarks = 1, .ignored = 1}).ok());
  EXPECT_EQ(terminal.text,
            "{ \"type\": \"suite\", \"event\": \"discovery\" }\n"
            "{ \"type\": \"test\", \"event\": \"discovered\", \"name\": \"parse_nested\", \"ignore\": false, "
            "\"ignore_message\": \"\", \"source_path\": \"tests/parse_test.cpp\", \"start_line\": 195, "
            "\"start_col\": 4, \"end_line\": 195, \"end_col\": 16 }\n"
            "{ \"type\": \"benchmark\", \"event\": \"discovered\", \"name\": \"needs \\\"quotes\\\"\", "
            "\"ignore\": true, \"ignore_message\": \"slow\\tnet\", \"source_path\": \"tests\\\\parse_test\", "
            "\"start_line\": 195, \"start_col\": 4, \"end_line\": 195, \"end_col\": 16 }\n"
            "{ \"type\": \"suite\", \"event\": \"completed\", \"tests\": 1, \"benchmarks\": 1, \"total\": 2, "
            "\"ignored\": 1 }\n");
}

// The seed is the largest 64-bit value and must appear digit for digit; passing it through a
// double would change it. Without a seed the field is left out. A slow test is reported with the
// event "timeout", though it has not finished.
TEST_F(JsonReport, RunLinesOneWriteEachFlushed) {
  ASSERT_TRUE(writer->run_start(9, std::nullopt).ok());
  ASSERT_TRUE(writer->run_start(2, 18446744073709551615ULL).ok());
  ASSERT_TRUE(writer->test_start(entry("parse_nested")).ok());
  ASSERT_TRUE(writer->slow_test(entry("parse_nested")).ok());
  EXPECT_FALSE(terminal.unflushed());
  const std::vector<std::string> expected = {
      "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": 9 }\n",
      "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": 2, \"shuffle_seed\": 18446744073709551615 }\n",
      "{ \"type\": \"test\", \"event\": \"started\", \"name\": \"parse_nested\" }\n",
      "{ \"type\": \"test\", \"event\": \"timeout\", \"name\": \"parse_nested\" }\n",
  };
  EXPECT_EQ(terminal.writes, expected);
}

// Output appears for a failure whenever there is some, but for a pass only when show_output is set
// too; empty output never gives a stdout field. A time is written in seconds without trailing
// zeros, so 1500 ms gives 1.5, and a time of zero still gives a field while a missing time gives
// none. Running over the limit is the event "failed" with a reason.
TEST_F(JsonReport, ResultLinesByOutcome) {
  const TestEntry e = entry("t");
  TestEntry ignored_with_reason = entry("t");
  // An ignored test's message comes from its entry, whereas a failure's message comes from the
  // outcome.
  ignored_with_reason.ignore_message = "not \"now\"";
  struct Case {
    TestEntry test;
    TestOutcome outcome;
    std::optional<std::chrono::nanoseconds> time;
    std::string_view captured;
    bool show_output;
    std::string_view line;
  };
  // The expected lines are raw literals, so a \n in them is the two-character JSON escape and not
  // a line break.
  const Case cases[] = {
      {e, {Kind::Passed}, {}, "", false, R"({ "type": "test", "name": "t", "event": "ok" })"},
      {e, {Kind::Passed}, {}, "printed\n", false, R"({ "type": "test", "name": "t", "event": "ok" })"},
      {e, {Kind::Passed}, {}, "printed\n", true,
       R"({ "type": "test", "name": "t", "event": "ok", "stdout": "printed\n" })"},
      {e, {Kind::Passed}, {}, "", true, R"({ "type": "test", "name": "t", "event": "ok" })"},
      {e, {Kind::Passed}, 1500ms, "", false,
       R"({ "type": "test", "name": "t", "event": "ok", "exec_time": 1.5 })"},
      {e, {Kind::Failed}, 0ns, "\nthread 't' panicked at tests\\parse_test:4:5:\n", false,
       R"({ "type": "test", "name": "t", "event": "failed", "exec_time": 0, )"
       R"("stdout": "\nthread 't' panicked at tests\\parse_test:4:5:\n" })"},
      {e, {Kind::Failed}, {}, "", false, R"({ "type": "test", "name": "t", "event": "failed" })"},
      {e, {Kind::FailedWithMessage, "did not \"panic\"\nat x"}, {}, "out", false,
       R"({ "type": "test", "name": "t", "event": "failed", "stdout": "out", "message": "did not \"panic\"\nat x" })"},
      {e, {Kind::TimeLimitExceeded}, 1s, "slow", false,
       R"({ "type": "test", "name": "t", "event": "failed", "exec_time": 1, "stdout": "slow", )"
       R"("reason": "time limit exceeded" })"},
      {e, {Kind::Ignored}, {}, "", false, R"({ "type": "test", "name": "t", "event": "ignored" })"},
      {ignored_with_reason, {Kind::Ignored}, {}, "", false,
       R"({ "type": "test", "name": "t", "event": "ignored", "message": "not \"now\"" })"},
  };
  for (const auto& c : cases) {
    // Set again for each case because the cases share one tally.
    tally.show_output = c.show_output;
    EXPECT_EQ(result(c.test, c.outcome, c.time, c.captured), std::string(c.line) + "\n");
  }
}

TEST_F(JsonReport, CapturedOutputIsDecodedLossilyThenEscaped) {
  EXPECT_EQ(result(entry("t"), {Kind::Failed}, {}, "a\xFF" "b\x1b[0m\xE2\x9C\x93"),
            "{ \"type\": \"test\", \"name\": \"t\", \"event\": \"failed\", "
            "\"stdout\": \"a\xEF\xBF\xBD" "b\\u001b[0m\xE2\x9C\x93\" }\n");
}

// The verdict and the event word both follow the failed count alone. The total of 9 has no field
// in this line. The second call shows that the writer takes its figures afresh from the tally it
// is given.
TEST_F(JsonReport, SuiteLineAndVerdict) {
  tally = {.total = 9, .passed = 7, .failed = 0, .ignored = 1, .filtered_out = 3};
  tally.run_time = 2370ms;
  auto ok = writer->run_finish(tally);
  ASSERT_TRUE(ok.ok());
  EXPECT_TRUE(ok.value());
  tally.failed = 1;
  tally.run_time = 0ns;
  auto failed = writer->run_finish(tally);
  ASSERT_TRUE(failed.ok());
  EXPECT_FALSE(failed.value());
  EXPECT_EQ(terminal.text,
            "{ \"type\": \"suite\", \"event\": \"ok\", \"passed\": 7, \"failed\": 0, \"ignored\": 1, "
            "\"measured\": 0, \"filtered_out\": 3, \"exec_time\": 2.37 }\n"
            "{ \"type\": \"suite\", \"event\": \"failed\", \"passed\": 7, \"failed\": 1, \"ignored\": 1, "
            "\"measured\": 0, \"filtered_out\": 3, \"exec_time\": 0 }\n");
}

// A failed write in run_finish is an error and not a verdict of false, so a caller can tell lost
// output from a failed run.
TEST_F(JsonReport, WriteErrorsAreReturned) {
  terminal.fail_writes = true;
  EXPECT_EQ(writer->run_start(1, std::nullopt).error().kind(), platform::IoErrorKind::BrokenPipe);
  EXPECT_FALSE(writer->test_start(entry("t")).ok());
  EXPECT_FALSE(writer->test_result(entry("t"), {Kind::Passed}, {}, "", tally).ok());
  EXPECT_FALSE(runner::make_json_listing(terminal)->discovery_start().ok());
  auto finish = writer->run_finish(tally);
  ASSERT_FALSE(finish.ok());
  EXPECT_EQ(finish.error().kind(), platform::IoErrorKind::BrokenPipe);
}

}  // namespace
