// The pretty and terse reports, their sections, the summary and the log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runner/report/encode/seconds_text.hpp"
#include "runner/report/feed_report.hpp"
#include "runner/report/log_file.hpp"
#include "runner/report/make_report_writer.hpp"
#include "runner/report/pretty_report.hpp"
#include "runner/report/report_lines.hpp"
#include "runner/report/report_sections.hpp"
#include "runner/report/summary.hpp"
#include "runner/report/terse_report.hpp"
#include "test_support/fake_terminal.hpp"
#include "test_support/scratch_dir.hpp"

namespace runner {
namespace {
using namespace std::chrono_literals;
using Kind = TestOutcome::Kind;

// Sets only the name and leaves every other field at its default, so a test changes just the
// fields it is about.
TestEntry named(std::string_view name) {
  TestEntry entry;
  entry.name = name;
  return entry;
}

// Leaves the time unset. A test that needs one assigns exec_time on the returned value, as the
// timing and log tests do.
FinishedTest finished(std::string_view name, Kind kind, std::string captured = {}, std::string message = {}) {
  return {0, named(name), {kind, std::move(message)}, std::nullopt, std::move(captured)};
}

// Drives a writer the way a run does: events go through feed_report, which calls the writer and
// also keeps the tally. That is why the counts in the expected summaries need no setting by hand.
// The terminal is declared before the writer that is given it, so it is destroyed after the
// writer.
struct Report {
  explicit Report(ReportFormat format, WriterSettings settings = {}) {
    RunOptions options;
    options.format = format;
    writer = make_report_writer(options, settings, terminal);
  }
  // A failed ASSERT_TRUE leaves only this function, not the calling test, which goes on to compare
  // the text.
  void feed(RunEvent event) { ASSERT_TRUE(feed_report(event, *writer, tally)); }
  // Fixes the run time so that the summary reads "finished in 1.23s" whatever the real duration.
  // The result is the run's verdict, false once a test has failed. ASSERT macros need a void
  // function, hence EXPECT here.
  bool finish() {
    tally.run_time = 1234567890ns;
    auto passed = writer->run_finish(tally);
    EXPECT_TRUE(passed);
    return passed.value();
  }
  test_support::FakeTerminal terminal;
  std::unique_ptr<ReportWriter> writer;
  RunTally tally;
};

// With tests in parallel, a start writes nothing and the whole line comes with the result; two
// names would otherwise run together on one line. Lines follow the order of finishing, b before a.
// The output of a passing test, here "quiet", stays hidden because show_output is off.
TEST(PrettyReport, ParallelFailureAmongPasses) {
  Report r(ReportFormat::Pretty);
  r.feed(FilteredCount{3});
  r.feed(RunStart{2, std::nullopt});
  r.feed(TestStarted{named("b")});
  r.feed(TestStarted{named("a")});
  // The captured text keeps its own newlines and the section adds one more after it, which gives
  // the blank lines around the panic text in the expected output.
  r.feed(TestFinished{finished("b", Kind::Failed, "\nthread 'b' panicked\n")});
  r.feed(TestFinished{finished("a", Kind::Passed, "quiet")});
  EXPECT_FALSE(r.finish());
  EXPECT_EQ(r.terminal.text,
            "\nrunning 2 tests\n"
            "test b ... FAILED\n"
            "test a ... ok\n"
            "\nfailures:\n\n"
            "---- b stdout ----\n\nthread 'b' panicked\n\n"
            "\nfailures:\n    b\n"
            "\ntest result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; 3 filtered out; finished in 1.23s\n\n");
}

// In the expected text {2} and {3} mark where a colour starts and {/} where it ends; only the
// result word is coloured, not the name. The header takes its count from RunStart, so it says 1
// test although two results follow.
TEST(PrettyReport, OneAtATimeWritesTheNameFirstAndColours) {
  Report r(ReportFormat::Pretty, {.colour = true, .one_at_a_time = true});
  TestEntry ignored = named("i");
  ignored.ignore = true;
  ignored.ignore_message = "later";
  TestEntry expecting = named("x");
  // The mode puts " - should fail" after the name. The outcome handed over is already the judged
  // one, so an expected failure that did happen arrives as Passed and reads "ok".
  expecting.expected_failure.mode = ExpectedFailure::Mode::Any;
  r.feed(RunStart{1, 42});
  r.feed(TestStarted{expecting});
  r.feed(TestFinished{{0, expecting, {Kind::Passed, {}}, std::nullopt, {}}});
  r.feed(TestStarted{ignored});
  r.feed(TestFinished{{1, ignored, {Kind::Ignored, {}}, std::nullopt, {}}});
  EXPECT_EQ(r.terminal.text,
            "\nrunning 1 test (shuffle seed: 42)\n"
            "test x - should fail ... {2}ok{/}\n"
            "test i ... {3}ignored, later{/}\n");
}

// The first time prints as 0.500s after rounding yet has no colour, 700 ms gets colour 3, and
// exactly 1000 ms gets colour 1. A coloured time has its leading space inside the colour marks. A
// test without a time gets no suffix at all.
TEST(PrettyReport, TimesColouredByTheKindsLimits) {
  TimingOptions timing;
  Report r(ReportFormat::Pretty, {.colour = true, .timing = timing});
  auto timed = [](std::string_view name, std::chrono::nanoseconds t) {
    FinishedTest f = finished(name, Kind::Passed);
    f.exec_time = t;
    return f;
  };
  r.feed(TestFinished{timed("fast", 499'999'999ns)});
  r.feed(TestFinished{timed("warn", 700ms)});
  r.feed(TestFinished{timed("slow", 1000ms)});
  r.feed(TestFinished{finished("untimed", Kind::Passed)});
  EXPECT_EQ(r.terminal.text,
            "test fast ... {2}ok{/} <0.500s>\n"
            "test warn ... {2}ok{/}{3} <0.700s>{/}\n"
            "test slow ... {2}ok{/}{1} <1.000s>{/}\n"
            "test untimed ... {2}ok{/}\n");
}

// Covers the three closing sections in their order: successes, failures, then time limit failures.
// Names are sorted within a section, so a comes before z although z finished first. A test with no
// output is listed by name but gets no stdout block, as with a.
TEST(PrettyReport, ShowOutputAndTimeFailureSections) {
  Report r(ReportFormat::Pretty);
  // The writer reads this flag from the tally, and it is what brings in the successes section.
  r.tally.show_output = true;
  r.feed(RunStart{4, std::nullopt});
  // The byte 0xFF is not valid UTF-8, so it is shown as U+FFFD, the bytes EF BF BD.
  r.feed(TestFinished{finished("z", Kind::Passed, "zz\xff")});
  r.feed(TestFinished{finished("a", Kind::Passed)});
  // Listed in a section of its own, but still counted as failed: with "odd" it makes the 2 failed
  // of the summary.
  r.feed(TestFinished{finished("slow", Kind::TimeLimitExceeded)});
  // The outcome's message follows the captured output as a "note:" line.
  r.feed(TestFinished{finished("odd", Kind::FailedWithMessage, "out\n", "it passed")});
  EXPECT_FALSE(r.finish());
  EXPECT_EQ(r.terminal.text,
            "\nrunning 4 tests\n"
            "test z ... ok\ntest a ... ok\ntest slow ... FAILED (time limit exceeded)\ntest odd ... FAILED\n"
            "\nsuccesses:\n\n---- z stdout ----\nzz\xEF\xBF\xBD\n\nsuccesses:\n    a\n    z\n"
            "\nfailures:\n\n---- odd stdout ----\nout\nnote: it passed\n\nfailures:\n    odd\n"
            "\nfailures (time limit exceeded):\n\nfailures (time limit exceeded):\n    slow\n"
            "\ntest result: FAILED. 2 passed; 2 failed; 0 ignored; 0 measured; 0 filtered out; finished in 1.23s\n\n");
}

TEST(PrettyReport, SlowTestLine) {
  Report r(ReportFormat::Pretty);
  r.feed(SlowTest{named("parse_nested")});
  EXPECT_EQ(r.terminal.text, "test parse_nested has been running for over 60 seconds\n");
}

// A failure needs a line of its own, so the marks before it are closed with the count so far, 2/4,
// and the next pass starts a new line of marks. The text ends without a newline because the run is
// not finished.
TEST(TerseReport, FailureInTheMiddleClosesTheLine) {
  Report r(ReportFormat::Terse, {.colour = true});
  r.feed(RunStart{4, std::nullopt});
  r.feed(TestFinished{finished("a", Kind::Passed)});
  r.feed(TestFinished{finished("b", Kind::Ignored)});
  r.feed(TestFinished{finished("c", Kind::Failed)});
  r.feed(TestFinished{finished("d", Kind::Passed)});
  EXPECT_EQ(r.terminal.text,
            "\nrunning 4 tests\n{2}.{/}{3}i{/} 2/4\nc --- {1}FAILED{/}\n{2}.{/}");
}

// A full line holds 87 marks and ends with the count so far: 200 = 87 + 87 + 26. The last 26 marks
// get no count; the newline that opens the summary ends their line.
TEST(TerseReport, EightySevenMarksToALine) {
  Report r(ReportFormat::Terse);
  r.feed(RunStart{200, std::nullopt});
  for (int i = 0; i < 200; ++i) r.feed(TestFinished{finished("t", Kind::Passed)});
  EXPECT_TRUE(r.finish());
  const std::string line(87, '.');
  EXPECT_EQ(r.terminal.text, "\nrunning 200 tests\n" + line + " 87/200\n" + line + " 174/200\n" + std::string(26, '.') +
                                 "\ntest result: ok. 200 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; "
                                 "finished in 1.23s\n\n");
}

// The 87th mark has already closed its line with 87/88, so the failure must not add a second count
// or an empty line.
TEST(TerseReport, FailureAfterAFullLineNeedsNoSecondMark) {
  Report r(ReportFormat::Terse);
  r.feed(RunStart{88, std::nullopt});
  for (int i = 0; i < 87; ++i) r.feed(TestFinished{finished("t", Kind::Passed)});
  r.feed(TestFinished{finished("f", Kind::Failed)});
  EXPECT_EQ(r.terminal.text, "\nrunning 88 tests\n" + std::string(87, '.') + " 87/88\nf --- FAILED\n");
}

// A mark has no room for a reason, so it is written after the summary. An ignored test does not
// fail the run, so finish returns true.
TEST(TerseReport, SingleIgnoredTestShowsItsMessage) {
  Report r(ReportFormat::Terse);
  TestEntry ignored = named("parse_nested");
  ignored.ignore_message = "needs a tool";
  r.feed(RunStart{1, std::nullopt});
  r.feed(TestFinished{{0, ignored, {Kind::Ignored, {}}, std::nullopt, {}}});
  EXPECT_TRUE(r.finish());
  EXPECT_EQ(r.terminal.text,
            "\nrunning 1 test\ni\ntest result: ok. 0 passed; 0 failed; 1 ignored; 0 measured; 0 filtered out; "
            "finished in 1.23s\n\ntest: parse_nested, ignore_message: needs a tool\n\n");
}

// Calls write_summary directly, with one tally changed between calls. 2.374999999 s rounds down to
// 2.37 and 0.005 s rounds up to 0.01. Without a run time the "finished in" part is left out.
TEST(Summary, ColouredWordAndRounding) {
  test_support::FakeTerminal terminal;
  RunTally tally;
  tally.passed = 9;
  tally.run_time = 2'374'999'999ns;
  ASSERT_TRUE(write_summary(terminal, true, tally));
  tally.failed = 1;
  tally.run_time = 5'000'000ns;
  ASSERT_TRUE(write_summary(terminal, true, tally));
  tally.run_time.reset();
  ASSERT_TRUE(write_summary(terminal, false, tally));
  EXPECT_EQ(terminal.text,
            "\ntest result: {2}ok{/}. 9 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; finished in 2.37s\n\n"
            "\ntest result: {1}FAILED{/}. 9 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; finished in 0.01s\n\n"
            "\ntest result: FAILED. 9 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out\n\n");
}

// Each line gives the result first and the name last, with a reason or message between them:
// "ignored: why i2". A time follows the name where there is one, rounded to milliseconds, so
// 1.2345 s becomes 1.235.
TEST(LogFile, OneLinePerResult) {
  const test_support::ScratchDir dir("jux_log_test_");
  const auto path = dir / "log";
  {
    auto created = LogFile::create(path);
    ASSERT_TRUE(created);
    // The tally keeps a pointer to this object, so it is declared before the report and outlives
    // it. The enclosing block ends both before the file is read back.
    LogFile log = std::move(created).value();
    Report r(ReportFormat::Terse);
    r.tally.log = &log;
    TestEntry ignored = named("i2");
    ignored.ignore_message = "why";
    FinishedTest timed = finished("t", Kind::TimeLimitExceeded);
    timed.exec_time = 1'234'500'000ns;
    for (const FinishedTest& f : {finished("a", Kind::Passed), finished("b", Kind::Failed),
                                  finished("c", Kind::FailedWithMessage, {}, "did not fail"),
                                  finished("i", Kind::Ignored), FinishedTest{0, ignored, {Kind::Ignored, {}}, {}, {}},
                                  timed}) {
      r.feed(TestFinished{f});
    }
  }
  std::stringstream content;
  content << std::ifstream(path).rdbuf();  // closed before the folder goes, which Windows requires
  EXPECT_EQ(content.str(),
            "ok a\nfailed b\nfailed: did not fail c\nignored i\nignored: why i2\n"
            "failed (time limit exceeded) t <1.235s>\n");
}

// Creating a log does not create its folder; the failure comes back as an error value.
TEST(LogFile, MissingFolderIsNotFound) {
  auto created = LogFile::create("/nonexistent-jux-folder/log.txt");
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().kind(), platform::IoErrorKind::NotFound);
}

}  // namespace
}  // namespace runner
