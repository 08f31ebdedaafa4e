// The runner's reports and exit statuses on the golden suite, as a user sees them.
#include <algorithm>
#include <set>
#include <sstream>

#include "e2e/golden_fixture.hpp"
#include "test_support/scenario_names.hpp"

namespace golden_e2e {
namespace {

const std::vector<std::string>& kTable = test_support::kScenarioNames;

const e2e::EnvChanges kUnstable = {{"JUX_TEST_UNSTABLE", "1"}};

std::string summary(const std::string& word, int passed, int failed, int ignored, int filtered) {
  return "\ntest result: " + word + ". " + std::to_string(passed) + " passed; " + std::to_string(failed) +
         " failed; " + std::to_string(ignored) + " ignored; 0 measured; " + std::to_string(filtered) +
         " filtered out; finished in #s\n\n";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> result_lines(const std::vector<std::string>& names, const std::string& word) {
  std::vector<std::string> lines;
  for (const auto& name : names) lines.push_back("test " + name + " ... " + word);
  return lines;
}

using RunReport = GoldenSuite;

// In parallel the result lines come in finishing order: compare them as a set.
TEST_F(RunReport, AllNinePassInParallel) {
  auto r = suite({"--test-threads", "4"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string out = e2e::scrub(r.out);
  const std::string head = "\nrunning 9 tests\n";
  const std::string tail = summary("ok", 9, 0, 0, 0);
  ASSERT_TRUE(out.starts_with(head) && out.ends_with(tail)) << out;
  auto body = lines_of(out.substr(head.size(), out.size() - head.size() - tail.size()));
  std::sort(body.begin(), body.end());
  EXPECT_EQ(body, result_lines(kTable, "ok"));
}

TEST_F(RunReport, OneThreadKeepsTableOrder) {
  auto r = suite({"--test-threads", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), passed_run(kTable, 0));
}

TEST_F(RunReport, OneFailureAmongPassesInParallel) {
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
      summary("FAILED", 8, 1, 0, 0);
  ASSERT_TRUE(out.ends_with(sections)) << out;
  auto body = lines_of(out.substr(0, out.size() - sections.size()));
  ASSERT_EQ(body.size(), 11u);
  EXPECT_EQ(body[0], "");
  EXPECT_EQ(body[1], "running 9 tests");
  std::set<std::string> results(body.begin() + 2, body.end());
  std::vector<std::string> passing = kTable;
  std::erase(passing, "golden_setup");
  std::set<std::string> expected;
  for (const auto& line : result_lines(passing, "ok")) expected.insert(line);
  expected.insert("test golden_setup ... FAILED");
  EXPECT_EQ(results, expected);
}

TEST_F(RunReport, ShowOutputListsTheSuccesses) {
  auto r = suite({"--test-threads", "1", "--show-output"});
  EXPECT_EQ(r.status, 0);
  std::string expected = "\nrunning 9 tests\n";
  for (const auto& line : result_lines(kTable, "ok")) expected += line + "\n";
  expected += "\nsuccesses:\n\nsuccesses:\n";
  for (const auto& name : kTable) expected += "    " + name + "\n";
  EXPECT_EQ(e2e::scrub(r.out), expected + summary("ok", 9, 0, 0, 0));
}

TEST_F(RunReport, LogFileHoldsOneLinePerTest) {
  const std::string log = (tmp() / "../run.log").string();
  auto r = suite({"--logfile", log, "--test-threads", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), "warning: `--logfile` is deprecated" + passed_run(kTable, 0));
  std::string expected;
  for (const auto& name : kTable) expected += "ok " + name + "\n";
  EXPECT_EQ(e2e::read_file(log), expected);
  std::filesystem::remove(log);
}

TEST_F(RunReport, LogFileInAMissingFolderIsTheRunsIoError) {
  auto r = suite({"--logfile", (tmp() / "missing/run.log").string()});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "warning: `--logfile` is deprecated");
  EXPECT_EQ(r.err,
            "error: io error when running tests: Os { code: 2, kind: NotFound, message: \"No such file or "
            "directory\" }\n");
}

TEST_F(RunReport, SelectionsThatRunNothingStillSucceed) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"--ignored"}, "\nrunning 0 tests\n" + summary("ok", 0, 0, 0, 9)},
      {{"no_such_test"}, "\nrunning 0 tests\n" + summary("ok", 0, 0, 0, 9)},
      {{"--bench", "--test-threads", "1"}, [] {
         std::string out = "\nrunning 9 tests\n";
         for (const auto& line : result_lines(kTable, "ignored")) out += line + "\n";
         return out + summary("ok", 0, 0, 9, 0);
       }()},
  };
  for (const Case& c : cases) {
    auto r = suite(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(e2e::scrub(r.out), c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
  }
}

TEST_F(RunReport, ThreadCountSettingOfZeroStopsOnTheMainThread) {
  auto r = suite({}, {{"JUX_TEST_THREADS", "0"}});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(e2e::scrub(r.err).starts_with("\nthread 'main' (#) panicked at ")) << r.err;
  EXPECT_NE(r.err.find("JUX_TEST_THREADS"), std::string::npos) << r.err;
}

TEST_F(RunReport, ZeroIntegrationLimitFailsEveryTestOnTime) {
  e2e::EnvChanges env = kUnstable;
  env["JUX_TEST_TIME_INTEGRATION"] = "0,0";
  auto r = suite({"-Z", "unstable-options", "--ensure-time", "--test-threads", "1"}, env);
  EXPECT_EQ(r.status, 101);
  std::string expected = "\nrunning 9 tests\n";
  for (const auto& line : result_lines(kTable, "FAILED (time limit exceeded) <#s>")) expected += line + "\n";
  expected += "\nfailures (time limit exceeded):\n\nfailures (time limit exceeded):\n";
  for (const auto& name : kTable) expected += "    " + name + "\n";
  EXPECT_EQ(e2e::scrub(r.out), expected + summary("FAILED", 0, 9, 0, 0));
}

TEST_F(RunReport, ClosedStandardOutputIsAnIoErrorNotADeath) {
  auto r = e2e::run({.program = e2e::golden_jux(), .args = {"--test-threads", "1"}, .close_stdout = true});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err,
            "error: io error when running tests: Os { code: 32, kind: BrokenPipe, message: \"Broken pipe\" }\n");
}

}  // namespace
}  // namespace golden_e2e
