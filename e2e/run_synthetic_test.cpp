// The runner on a made-up table: outcomes, terse lines, fail-fast, capture
// and the failure hook, as a user sees them.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/harness.hpp"

namespace {

// The hermetic environment holds none of the settings or SYNTH_ variables.
e2e::ProcessResult synth(e2e::EnvChanges env, std::vector<std::string> args) {
  return e2e::run({.program = e2e::synthetic_suite(), .args = std::move(args), .env = std::move(env)});
}

// Each comma-separated step becomes one test, named after its position and its word without the
// value: "sleepfail=200" in fourth place is t00003_sleepfail.
e2e::ProcessResult plan(const std::string& steps, std::vector<std::string> args) {
  return synth({{"SYNTH_PLAN", steps}}, std::move(args));
}

// Printed with the first failure of a run only, so an expected text holds it once at most.
const std::string kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n";

// The abort report that a test of the synthetic suite writes.
std::string report(const std::string& test, int line, const std::string& message) {
  return "\nthread '" + test + "' (#) panicked at runner/synthetic/synthetic_suite.cpp:" + std::to_string(line) +
         ":1:\n" + message + "\n";
}

// Nothing is filtered out in these runs. The text opens with a line feed for the blank line above
// it, which terse callers cut off with substr(1) when they have ended the line themselves.
std::string summary(const std::string& word, int passed, int failed, int ignored) {
  return "\ntest result: " + word + ". " + std::to_string(passed) + " passed; " + std::to_string(failed) +
         " failed; " + std::to_string(ignored) + " ignored; 0 measured; 0 filtered out; finished in #s\n\n";
}

// Only xfail and xtext pass: one fails as it should, the other also with the expected text. xpass
// doesn't fail, xwrong fails with a text lacking "boom", and xthrow throws an int, which has no
// text to search. The backtrace hint is missing from the expected report because it went to the
// run's first failure, t00000_xfail, whose output isn't shown since the test passed.
TEST(RunOutcomes, ExpectedFailuresAndThrownValues) {
  auto r = plan("xfail,xpass,xtext,xwrong,xthrow,throw,throwint,return", {"--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 8 tests\n"
            "test t00000_xfail - should fail ... ok\n"
            "test t00001_xpass - should fail ... FAILED\n"
            "test t00002_xtext - should fail ... ok\n"
            "test t00003_xwrong - should fail ... FAILED\n"
            "test t00004_xthrow - should fail ... FAILED\n"
            "test t00005_throw ... FAILED\n"
            "test t00006_throwint ... FAILED\n"
            "test t00007_return ... FAILED\n"
            "\nfailures:\n\n"
            "---- t00001_xpass stdout ----\n"
            "note: test did not fail as expected at runner/synthetic/synthetic_suite.cpp:2:1\n"
            "---- t00003_xwrong stdout ----\n" +
                report("t00003_xwrong", 1, "a \"fizzle\" happened") +
                "note: failure message did not contain the expected text\n"
                "    failure message: \"a \\\"fizzle\\\" happened\"\n"
                " expected substring: \"boom\"\n"
                "---- t00004_xthrow stdout ----\n" +
                report("t00004_xthrow", 5, "test body threw an exception of type `int`") +
                "note: expected a failure with a text message, but the body threw something else\n"
                "       thrown value: `\"int\"`\n"
                " expected substring: \"boom\"\n"
                "---- t00005_throw stdout ----\n" +
                report("t00005_throw", 6, "test body threw an exception of type `std::runtime_error`: synthetic exception") +
                "\n---- t00006_throwint stdout ----\n" + report("t00006_throwint", 7, "test body threw an exception of type `int`") +
                "\n---- t00007_return stdout ----\n" + report("t00007_return", 8, "returned failure") +
                "\n\nfailures:\n    t00001_xpass\n    t00003_xwrong\n    t00004_xthrow\n    t00005_throw\n"
                "    t00006_throwint\n    t00007_return\n" +
                summary("FAILED", 2, 6, 0));
}

// Standard output, standard error and the output of a thread started by the body all land in the
// test's one section, in the order written, and the runner's own standard error stays empty.
TEST(RunOutcomes, CapturedOutputOfBodiesAndTheirThreads) {
  auto r = plan("print,printfail", {"--test-threads", "1", "--show-output"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 2 tests\ntest t00000_print ... ok\ntest t00001_printfail ... FAILED\n"
            "\nsuccesses:\n\n---- t00000_print stdout ----\n"
            "out from t00000_print\nerr from t00000_print\nthread of t00000_print\n\n"
            "\nsuccesses:\n    t00000_print\n"
            "\nfailures:\n\n---- t00001_printfail stdout ----\n"
            "out from t00001_printfail\nerr from t00001_printfail\nthread of t00001_printfail\n" +
                report("t00001_printfail", 1, "synthetic failure after printing") + kHint +
                "\n\nfailures:\n    t00001_printfail\n" + summary("FAILED", 1, 1, 0));
}

// With one thread the name is printed before the body runs, so the body's first words follow "...
// " on the same line and the result word comes after its last line. The failures list has names
// but no output sections, as nothing was kept.
TEST(RunOutcomes, NoCaptureSendsOutputAndReportsToTheConsole) {
  auto r = plan("print,printfail", {"--test-threads", "1", "--no-capture"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 2 tests\n"
            "test t00000_print ... out from t00000_print\nthread of t00000_print\nok\n"
            "test t00001_printfail ... out from t00001_printfail\nthread of t00001_printfail\nFAILED\n"
            "\nfailures:\n\nfailures:\n    t00001_printfail\n" +
                summary("FAILED", 1, 1, 0));
  // The failure report goes to standard error along with the body's own error output, in the order
  // the tests ran.
  EXPECT_EQ(e2e::scrub(r.err), "err from t00000_print\nerr from t00001_printfail\n" +
                                     report("t00001_printfail", 1, "synthetic failure after printing") + kHint);
}

// The failure closes the row of marks begun before it with the count so far, " 2/5", and then
// takes a line of its own. The two remaining results, a pass and an ignored test, start a new row,
// ".i".
TEST(RunTerse, FailureInTheMiddleStandsOnItsOwnLine) {
  auto r = plan("pass,pass,fail,pass,ignoremsg", {"--test-threads", "1", "-q"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 5 tests\n.. 2/5\nt00002_fail --- FAILED\n.i\n"
            "failures:\n\n---- t00002_fail stdout ----\n" +
                report("t00002_fail", 1, "synthetic failure") + kHint +
                "\n\nfailures:\n    t00002_fail\n" + summary("FAILED", 3, 1, 1));
}

// 200 results make two full rows of 87 and a rest of 26; only full rows get a count. All marks are
// dots, so the finishing order can't change the text and no thread count is needed.
TEST(RunTerse, OverEightySevenResultsBreakTheLine) {
  auto r = synth({{"SYNTH_TESTS", "200"}}, {"--format", "terse"});
  EXPECT_EQ(r.status, 0);
  const std::string line(87, '.');
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 200 tests\n" + line + " 87/200\n" + line + " 174/200\n" + std::string(26, '.') + "\n" +
                summary("ok", 200, 0, 0).substr(1));
}

// A terse row has no room for the ignore message, so it follows the summary.
TEST(RunTerse, SingleIgnoredTestShowsItsMessage) {
  auto r = plan("ignoremsg", {"--format", "terse"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 1 test\ni\n" + summary("ok", 0, 0, 1).substr(1) +
                "test: t00000_ignoremsg, ignore_message: not today\n\n");
}

// The failing test ends the run at once; the three sleepers are never shown.
TEST(RunFailFast, StopsAtTheFirstFailureUnderFourThreads) {
  // The failure comes after 200 ms and the sleepers need 5 seconds, so the 4 second bound breaks
  // if the runner waits for even one of them. The four threads are taken by the first four tests,
  // so neither of the last two has started when the run ends, and the summary counts a single
  // result out of six.
  auto started = std::chrono::steady_clock::now();
  auto r = synth({{"SYNTH_PLAN", "sleep=5000,sleep=5000,sleep=5000,sleepfail=200,pass,pass"}, {"JUX_TEST_UNSTABLE", "1"}},
                 {"-Z", "unstable-options", "--fail-fast", "--test-threads", "4"});
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 6 tests\ntest t00003_sleepfail ... FAILED\n"
            "\nfailures:\n\n---- t00003_sleepfail stdout ----\n" +
                report("t00003_sleepfail", 1, "synthetic failure after sleeping") + kHint +
                "\n\nfailures:\n    t00003_sleepfail\n" + summary("FAILED", 0, 1, 0));
}

// The executable exports no symbols: the trace still names each frame above
// the body from the file's own symbol table, and stops at the body.
TEST(RunOutcomes, BacktraceNamesTheFramesAboveTheBody) {
  auto r = synth({{"SYNTH_PLAN", "fail"}, {"JUX_BACKTRACE", "1"}}, {});
  EXPECT_EQ(r.status, 101);
  const std::string out = r.out;
  // Each search starts where the previous one matched, so the checks hold the order of the frames
  // as well as their presence: fail_test, then fail_check, then the closing note.
  const std::size_t trace = out.find("synthetic failure\nstack backtrace:\n   0: runner::fail_test(");
  ASSERT_NE(trace, std::string::npos) << out;
  const std::size_t check = out.find("\n   1: (anonymous namespace)::fail_check(", trace);
  EXPECT_NE(check, std::string::npos) << out;
  EXPECT_NE(out.find("\nnote: frames outside the test body are left out", check), std::string::npos) << out;
  EXPECT_EQ(out.find("<unknown>"), std::string::npos) << out;
}

// A failure that ends the process: the test's captured output comes first.
TEST(RunFailureHook, CapturedOutputPrecedesTheRuntimesReport) {
  // The second test's line has no result word: its captured text is written out right after the
  // name and the process ends there. Exit codes are never negative, so -1 stands for a process
  // that didn't exit normally.
  auto r = plan("pass,terminate", {"--test-threads", "1"});
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.out, "\nrunning 2 tests\ntest t00000_pass ... ok\ntest t00001_terminate ... last words of t00001_terminate\n");
  EXPECT_NE(r.err.find("terminate"), std::string::npos) << r.err;
}

// Random outcomes and output on many threads: every result arrives once and
// the counts add up. The ThreadSanitizer build runs this too.
TEST(RunStress, TwoThousandRandomTestsOnTwoAndEightThreads) {
  for (const char* threads : {"2", "8"}) {
    // The fixed seed keeps the random table the same from run to run, and status 101 relies on
    // that table holding at least one failure.
    auto r = synth({{"SYNTH_TESTS", "2000"}, {"SYNTH_SEED", "7"}}, {"--test-threads", threads, "-q"});
    EXPECT_EQ(r.status, 101) << threads;
    EXPECT_EQ(r.err.find("ThreadSanitizer"), std::string::npos) << r.err.substr(0, 4000);
    std::smatch m;
    // The matches point into this string, so it has to stay alive and unchanged while they are
    // read.
    std::string out = r.out;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(test result: FAILED\. (\d+) passed; (\d+) failed; (\d+) ignored)")));
    // A result that is lost or counted twice moves the sum away from 2000.
    EXPECT_EQ(std::stoi(m[1]) + std::stoi(m[2]) + std::stoi(m[3]), 2000);
  }
}

// A stack the system cannot give makes thread creation fail for now: the
// bodies then run on the main thread, still captured and reported.
TEST(RunFallback, RefusedThreadRunsTheBodyOnTheMainThread) {
  // The report names the thread "main", while the section heading keeps the test's own name.
  // Despite two threads the bodies run one after the other, so the order is fixed and the whole
  // text can be compared. The thread that the print body starts for itself still works.
  auto r = synth({{"SYNTH_PLAN", "fail,print"}, {"JUX_MIN_STACK", "1000000000000000"}},
                 {"--test-threads", "2", "--show-output"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 2 tests\ntest t00000_fail ... FAILED\ntest t00001_print ... ok\n"
            "\nsuccesses:\n\n---- t00001_print stdout ----\n"
            "out from t00001_print\nerr from t00001_print\nthread of t00001_print\n\n"
            "\nsuccesses:\n    t00001_print\n"
            "\nfailures:\n\n---- t00000_fail stdout ----\n" +
                report("main", 1, "synthetic failure") + kHint + "\n\nfailures:\n    t00000_fail\n" +
                summary("FAILED", 1, 1, 0));
}

// GoogleTest skips names that start with DISABLED_ unless told to run them, which keeps this 70
// second test out of normal runs. The second thread lets the quick test finish first; the notice
// then comes at 60 seconds, once, and the result 10 seconds later.
TEST(RunSlow, DISABLED_SlowTestAnnouncedOnceAfterSixtySeconds) {
  auto r = plan("sleep=70000,pass", {"--test-threads", "2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 2 tests\ntest t00001_pass ... ok\n"
            "test t00000_sleep has been running for over 60 seconds\n"
            "test t00000_sleep ... ok\n" +
                summary("ok", 2, 0, 0));
}

}  // namespace
