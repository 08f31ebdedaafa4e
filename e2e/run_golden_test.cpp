// The runner's reports and exit statuses on the golden suite, as a user sees them.
#include <algorithm>
#include <set>
#include <sstream>

#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

const e2e::EnvChanges kUnstable = {{"JUX_TEST_UNSTABLE", "1"}};

// The leading line feed makes the blank line above the summary, and "#" is what e2e::scrub leaves
// in place of the seconds.
std::string summary(const std::string& word, std::size_t passed, std::size_t failed, std::size_t ignored,
                    std::size_t filtered) {
  return "\ntest result: " + word + ". " + std::to_string(passed) + " passed; " + std::to_string(failed) +
         " failed; " + std::to_string(ignored) + " ignored; 0 measured; " + std::to_string(filtered) +
         " filtered out; finished in #s\n\n";
}

// "\nrunning N tests\n" for the whole suite.
std::string running_all() { return "\nrunning " + std::to_string(e2e::golden_tests().size()) + " tests\n"; }

// Keeps blank lines, but a line feed at the very end adds no empty element.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines carry no line feed, so they compare directly with what lines_of gives; callers that
// build a whole report add it.
std::vector<std::string> result_lines(const std::vector<std::string>& names, const std::string& word) {
  std::vector<std::string> lines;
  for (const auto& name : names) lines.push_back("test " + name + " ... " + word);
  return lines;
}

using RunReport = GoldenSuite;

// In parallel the result lines come in finishing order: compare them as a set.
TEST_F(RunReport, EveryTestPassesInParallel) {
  const std::size_t all = e2e::golden_tests().size();
  auto r = suite({"--test-threads", "4"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string out = e2e::scrub(r.out);
  const std::string head = running_all();
  const std::string tail = summary("ok", all, 0, 0, 0);
  // Asserted, not just expected, because the cut below subtracts both lengths from the size of the
  // output.
  ASSERT_TRUE(out.starts_with(head) && out.ends_with(tail)) << out;
  auto body = lines_of(out.substr(head.size(), out.size() - head.size() - tail.size()));
  // Only the received lines are sorted, so golden_tests() has to be in name order already. The
  // text after the name doesn't disturb that: a space sorts before "_", so a name still comes
  // ahead of a longer one that continues it with "_".
  std::sort(body.begin(), body.end());
  EXPECT_EQ(body, result_lines(e2e::golden_tests(), "ok"));
}

// One thread makes the finishing order the table order, so the whole report can be compared as it
// stands.
TEST_F(RunReport, OneThreadKeepsTableOrder) {
  auto r = suite({"--test-threads", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), passed_run(e2e::golden_tests()));
}

TEST_F(RunReport, OneFailureAmongPassesInParallel) {
  // The golden file now asks for exit code 1 while the tool still exits with 0, hence left 0 and
  // right 1 in the report.
  golden("setup.exitcode", "1\n");
  auto r = suite({"--test-threads", "3"});
  EXPECT_EQ(r.status, 101);
  std::string out = e2e::scrub(r.out);
  const std::string sections =
      "\nfailures:\n\n"
      "---- golden_setup stdout ----\n"
      "\nthread 'golden_setup' (#) panicked at " +
      call_site("tests/golden_jux.cpp", "check_exit_code(out)", "golden_setup") +
      ":\nassertion `left == right` failed: exit code mismatch for setup\n  left: 0\n right: 1\n"
      "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n\n"
      "\nfailures:\n    golden_setup\n" +
      summary("FAILED", e2e::golden_tests().size() - 1, 1, 0, 0);
  ASSERT_TRUE(out.ends_with(sections)) << out;
  auto body = lines_of(out.substr(0, out.size() - sections.size()));
  // One line per test plus two for the head: the empty line and "running N tests". The count also
  // catches a result printed twice, which the set below would hide.
  ASSERT_EQ(body.size(), e2e::golden_tests().size() + 2);
  EXPECT_EQ(body[0] + "\n" + body[1] + "\n", running_all());
  std::set<std::string> results(body.begin() + 2, body.end());
  std::vector<std::string> passing = e2e::golden_tests();
  std::erase(passing, "golden_setup");
  std::set<std::string> expected;
  for (const auto& line : result_lines(passing, "ok")) expected.insert(line);
  expected.insert("test golden_setup ... FAILED");
  EXPECT_EQ(results, expected);
}

// The passing tests printed nothing, so the first "successes:" heading, the one for outputs, has
// nothing under it and the list of names follows at once.
TEST_F(RunReport, ShowOutputListsTheSuccesses) {
  auto r = suite({"--test-threads", "1", "--show-output"});
  EXPECT_EQ(r.status, 0);
  std::string expected = running_all();
  for (const auto& line : result_lines(e2e::golden_tests(), "ok")) expected += line + "\n";
  expected += "\nsuccesses:\n\nsuccesses:\n";
  for (const auto& name : e2e::golden_tests()) expected += "    " + name + "\n";
  EXPECT_EQ(e2e::scrub(r.out), expected + summary("ok", e2e::golden_tests().size(), 0, 0, 0));
}

TEST_F(RunReport, LogFileHoldsOneLinePerTest) {
  // The path leads out of tmp() into its parent folder, so the test removes the file itself at the
  // end.
  const std::string log = (tmp() / "../run.log").string();
  auto r = suite({"--logfile", log, "--test-threads", "1"});
  EXPECT_EQ(r.status, 0);
  // The warning has no line feed of its own; the one that opens the run's report ends its line.
  EXPECT_EQ(e2e::scrub(r.out), "warning: `--logfile` is deprecated" + passed_run(e2e::golden_tests()));
  std::string expected;
  for (const auto& name : e2e::golden_tests()) expected += "ok " + name + "\n";
  EXPECT_EQ(e2e::read_file(log), expected);
  std::filesystem::remove(log);
}

// The log file is opened before the run announces itself, so standard output stops after the
// warning and no "running" line appears.
TEST_F(RunReport, LogFileInAMissingFolderIsTheRunsIoError) {
  auto r = suite({"--logfile", (tmp() / "missing/run.log").string()});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "warning: `--logfile` is deprecated");
  EXPECT_EQ(r.err,
            "error: io error when running tests: Os { code: 2, kind: NotFound, message: \"No such file or "
            "directory\" }\n");
}

TEST_F(RunReport, SelectionsThatRunNothingStillSucceed) {
  const std::size_t all = e2e::golden_tests().size();
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The first two select no test and count the whole table as filtered out. With --bench the tests
  // are selected but each is reported as ignored, so the filtered count is 0; one thread keeps
  // those lines in table order.
  const Case cases[] = {
      {{"--ignored"}, "\nrunning 0 tests\n" + summary("ok", 0, 0, 0, all)},
      {{"no_such_test"}, "\nrunning 0 tests\n" + summary("ok", 0, 0, 0, all)},
      {{"--bench", "--test-threads", "1"}, [&] {
         std::string out = running_all();
         for (const auto& line : result_lines(e2e::golden_tests(), "ignored")) out += line + "\n";
         return out + summary("ok", 0, 0, all, 0);
       }()},
  };
  for (const Case& c : cases) {
    // The first argument labels a failed check, so each case needs at least one.
    auto r = suite(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(e2e::scrub(r.out), c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
  }
}

TEST_F(RunReport, ThreadCountSettingOfZeroStopsOnTheMainThread) {
  auto r = suite({}, {{"JUX_TEST_THREADS", "0"}});
  EXPECT_EQ(r.status, 101);
  // The setting is rejected before the first line of the report is written.
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(e2e::scrub(r.err).starts_with("\nthread 'main' (#) panicked at ")) << r.err;
  EXPECT_NE(r.err.find("JUX_TEST_THREADS"), std::string::npos) << r.err;
}

// With a limit of zero any run takes too long, so tests whose bodies pass are still counted as
// failed. They printed nothing, which leaves the first of the two headings empty.
TEST_F(RunReport, ZeroIntegrationLimitFailsEveryTestOnTime) {
  e2e::EnvChanges env = kUnstable;
  env["JUX_TEST_TIME_INTEGRATION"] = "0,0";
  auto r = suite({"-Z", "unstable-options", "--ensure-time", "--test-threads", "1"}, env);
  EXPECT_EQ(r.status, 101);
  std::string expected = running_all();
  for (const auto& line : result_lines(e2e::golden_tests(), "FAILED (time limit exceeded) <#s>")) {
    expected += line + "\n";
  }
  expected += "\nfailures (time limit exceeded):\n\nfailures (time limit exceeded):\n";
  for (const auto& name : e2e::golden_tests()) expected += "    " + name + "\n";
  EXPECT_EQ(e2e::scrub(r.out), expected + summary("FAILED", 0, e2e::golden_tests().size(), 0, 0));
}

// Writing to a pipe that nobody reads raises SIGPIPE, which by default kills the process. Status
// 101 and error 32 (EPIPE) show that the runner lived on to report the failed write.
TEST_F(RunReport, ClosedStandardOutputIsAnIoErrorNotADeath) {
  auto r = e2e::run({.program = e2e::golden_jux(), .args = {"--test-threads", "1"}, .close_stdout = true});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err,
            "error: io error when running tests: Os { code: 32, kind: BrokenPipe, message: \"Broken pipe\" }\n");
}

}  // namespace
}  // namespace golden_e2e
