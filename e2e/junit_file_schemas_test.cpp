// The JUnit file (XML_OUTPUT_FILE) as dashboards read it, from a passing, a
// failing, an ignored, a retried and a sharded run: each test a testcase
// with its real time, failures with their first line and their reports,
// skips with their reasons, a suite that names the program, its shard and
// host; every document valid against the three schemas beside the checkout
// (Surefire's form against junit-10), and the files of three shards merged
// by a real merger into one valid document with each test once. Without the
// schemas (or the merger) the checks skip, with the reason.
#include <chrono>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "e2e/golden_fixture.hpp"
#include "e2e/report_tools.hpp"

namespace golden_e2e {
namespace {
namespace fs = std::filesystem;

const std::string kSuite = "tests/golden_jux.cpp";
const std::string kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n";

// Text as the outline shows it: each line led by `indent` and "| ".
std::string outlined(const std::string& indent, const std::string& text) {
  std::string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    out += indent + "| " + text.substr(from, end - from) + "\n";
    if (end == std::string::npos) return out;
    from = end + 1;
  }
}

std::string suite_line(const std::string& name, const std::string& program, int id, std::size_t tests,
                       std::size_t failures) {
  return "suite name=" + name + " package=" + program + " id=" + std::to_string(id) +
         " tests=" + std::to_string(tests) + " failures=" + std::to_string(failures) + " errors=0\n";
}

std::string testcase(const std::string& program, const std::string& name, const std::string& time = "timed") {
  return "  testcase " + program + ".integration " + name + " " + time + "\n";
}

// The abort report of an exit-code mismatch, as a test's output holds it.
std::string mismatch(const std::string& test, const std::string& golden_case, int left, int right,
                     bool hint = true) {
  return "\nthread '" + test + "' (#) panicked at " +
         call_site(kSuite, "check_exit_code(out)", "golden_" + golden_case) +
         ":\nassertion `left == right` failed: exit code mismatch for " + golden_case + "\n  left: " +
         std::to_string(left) + "\n right: " + std::to_string(right) + "\n" + (hint ? kHint : "");
}

std::string mismatch_headline(const std::string& golden_case) {
  return "assertion `left == right` failed: exit code mismatch for " + golden_case;
}

class JunitSchemasFile : public GoldenSuite {
 protected:
  void SetUp() override {
    if (!e2e::junit_schemas_present()) GTEST_SKIP() << e2e::kNoJunitSchemas;
    GoldenSuite::SetUp();
  }

  // A run of the suite (the real tree's with `real_tree`) with the file and
  // unstable options; gives the document, having checked it against `schemas`.
  std::string document_of(std::vector<std::string> args, e2e::EnvChanges env = {}, bool real_tree = false,
                          const std::vector<std::string>& schemas = e2e::kAllJunitSchemas, int status = -1) {
    fs::remove(file_);
    env.emplace("XML_OUTPUT_FILE", file_.string());
    env.emplace("JUX_TEST_UNSTABLE", "1");
    args.insert(args.begin(), {"--test-threads", "1"});
    const auto r = suite(std::move(args), std::move(env), real_tree);
    if (status >= 0) {
      EXPECT_EQ(r.status, status) << r.err;
    }
    const std::string document = e2e::read_file(file_);
    EXPECT_EQ(e2e::junit_schema_problem(document, schemas), "") << document;
    return document;
  }

  std::string outline(const std::string& document) { return e2e::scrub(e2e::junit_outline(document)); }

  const fs::path file_ = notes() / "report.xml";
};

// Every test passes: one suite named by the program, each test with its time
// (no --report-time needed), the host and the start of the run.
TEST_F(JunitSchemasFile, PassingRun) {
  const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
  const std::string document = document_of({}, {}, true, e2e::kAllJunitSchemas, 0);
  std::string want =
      suite_line("golden_jux", "golden_jux", 0, e2e::golden_tests().size(), 0) + "  property shard: 1 of 1\n";
  for (const auto& name : e2e::golden_tests()) want += testcase("golden_jux", name);
  EXPECT_EQ(outline(document), want + "  system-out\n  system-err\n");

  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  EXPECT_NE(document.find(" hostname=\"" + std::string(host) + "\""), std::string::npos) << document;
  std::smatch stamp;
  ASSERT_TRUE(std::regex_search(document, stamp, std::regex(R"re( timestamp="(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")re")))
      << document;
  std::tm utc{};
  ASSERT_NE(::strptime(stamp[1].str().c_str(), "%Y-%m-%dT%H:%M:%S", &utc), nullptr);
  const auto started = std::chrono::system_clock::from_time_t(::timegm(&utc));
  EXPECT_GE(started, before);
  EXPECT_LE(started, std::chrono::system_clock::now());
}

// A failing test: its failure's message is the assertion line, its text the
// whole abort report; the passing test beside it stays bare.
TEST_F(JunitSchemasFile, FailingRun) {
  golden("setup.exitcode", "1\n");
  const std::string document = document_of({"--exact", "golden_list_empty", "golden_setup"}, {}, false,
                                           e2e::kAllJunitSchemas, 101);
  const std::string program = "golden_jux_fixture";
  EXPECT_EQ(outline(document), suite_line(program, program, 0, 2, 1) + "  property shard: 1 of 1\n" +
                                   testcase(program, "golden_list_empty") + testcase(program, "golden_setup") +
                                   "    failure message=" + mismatch_headline("setup") + " type=assert\n" +
                                   outlined("      ", mismatch("golden_setup", "setup", 0, 1)) +
                                   "  system-out\n  system-err\n");
}

// Ignored tests are testcases too, with time 0 and their reason: as text in
// the strict form, as the message in Surefire's.
TEST_F(JunitSchemasFile, IgnoredTests) {
  std::string want =
      suite_line("golden_jux", "golden_jux", 0, e2e::golden_tests().size(), 0) + "  property shard: 1 of 1\n";
  for (const auto& name : e2e::golden_tests()) want += testcase("golden_jux", name, "0") + "    skipped\n";
  EXPECT_EQ(outline(document_of({"-Z", "unstable-options", "--bench"}, {}, true)),
            want + "  system-out\n  system-err\n");

  const e2e::EnvChanges plan = {{"SYNTH_PLAN", "pass,ignoremsg,ignore"}};
  const auto synthetic = [&](e2e::EnvChanges env, const std::vector<std::string>& schemas) {
    fs::remove(file_);
    env.insert(plan.begin(), plan.end());
    env.emplace("XML_OUTPUT_FILE", file_.string());
    const auto r = run_suite(e2e::synthetic_suite(), {"--test-threads", "1"}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string document = e2e::read_file(file_);
    EXPECT_EQ(e2e::junit_schema_problem(document, schemas), "") << document;
    return outline(document);
  };
  const std::string head = suite_line("synthetic_suite", "synthetic_suite", 0, 3, 0) +
                           "  property shard: 1 of 1\n" + testcase("synthetic_suite", "t00000_pass") +
                           testcase("synthetic_suite", "t00001_ignoremsg", "0");
  const std::string tail = testcase("synthetic_suite", "t00002_ignore", "0") + "    skipped\n" +
                           "  system-out\n  system-err\n";
  EXPECT_EQ(synthetic({}, e2e::kAllJunitSchemas), head + "    skipped\n      | not today\n" + tail);
  // Surefire's form only junit-10 and Ant take: junit-4's skipped has no attributes.
  EXPECT_EQ(synthetic({{"JUX_TEST_JUNIT_FORM", "surefire"}}, {"junit-10.xsd", "ant-junit.xsd"}),
            head + "    skipped message=not today\n" + tail);
}

// A flaky tool and one that always fails. Strict: the flaky pass is a plain
// pass, its failed try in the suite's output under the test's name; the
// other is one failure with every try's report under its number.
// Surefire's form: a flakyFailure, and a failure with a rerunFailure per retry.
TEST_F(JunitSchemasFile, Retries) {
  const std::string calls = (notes() / "calls").string();
  default_tool("echo \"$1\" >> '" + calls + "'\n" +
               "case \"$1\" in\n"
               "  cleanup-session) [ \"$(grep -c '^cleanup-session$' '" + calls + "')\" -gt 1 ] || exit 3 ;;\n"
               "  session-resume) exit 4 ;;\n"
               "esac\n"
               "exit 0\n");
  golden("cleanup_session_empty.exitcode", "0\n");
  golden("session_resume_empty.exitcode", "0\n");
  const std::vector<std::string> args = {"--exact", "golden_cleanup_session_empty", "golden_session_resume_empty"};
  const std::string program = "golden_jux_fixture";
  const std::string head = suite_line(program, program, 0, 2, 1) + "  property shard: 1 of 1\n" +
                           "  property retries: 2\n" + testcase(program, "golden_cleanup_session_empty");
  const std::string flaky_try = mismatch("golden_cleanup_session_empty", "cleanup_session_empty", 3, 0);
  const std::string failing = "golden_session_resume_empty";
  const std::string tries[] = {mismatch(failing, "session_resume_empty", 4, 0, false),
                               mismatch(failing, "session_resume_empty", 4, 0, false),
                               mismatch(failing, "session_resume_empty", 4, 0, false)};

  std::string all_tries;
  for (int i = 0; i < 3; ++i) {
    all_tries += (i ? "\n" : "") + std::string("---- try ") + std::to_string(i + 1) + " of 3 ----\n" + tries[i];
  }
  EXPECT_EQ(outline(document_of(args, {{"JUX_TEST_RETRIES", "2"}}, false, e2e::kAllJunitSchemas, 101)),
            head + testcase(program, failing) + "    failure message=" + mismatch_headline("session_resume_empty") +
                " type=assert\n" + outlined("      ", all_tries) + "  system-out\n" +
                outlined("    ", "---- golden_cleanup_session_empty stdout (try 1 of 2) ----\n" + flaky_try) +
                "  system-err\n");

  fs::remove(calls);
  const std::string flaky_attributes = " message=" + mismatch_headline("cleanup_session_empty") + " type=assert\n";
  const std::string failing_attributes = " message=" + mismatch_headline("session_resume_empty") + " type=assert\n";
  EXPECT_EQ(outline(document_of(args, {{"JUX_TEST_RETRIES", "2"}, {"JUX_TEST_JUNIT_FORM", "surefire"}}, false,
                                {"junit-10.xsd"}, 101)),
            head + "    flakyFailure" + flaky_attributes + outlined("      ", flaky_try) +
                testcase(program, failing) + "    failure" + failing_attributes + outlined("      ", tries[0]) +
                "    rerunFailure" + failing_attributes + outlined("      ", tries[1]) + "    rerunFailure" +
                failing_attributes + outlined("      ", tries[2]) + "  system-out\n  system-err\n");
}

// Three shards: suites named and numbered by shard, each valid; jrm merges
// them into one document with each test once, valid against junit-10 and
// junit-4 (the Ant schema allows no attributes on the root, where jrm puts
// its totals).
TEST_F(JunitSchemasFile, ThreeShardsMerged) {
  std::vector<fs::path> files;
  std::vector<std::string> seen;
  for (int shard = 0; shard < 3; ++shard) {
    const std::string document =
        document_of({}, {{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", std::to_string(shard)}}, true);
    const std::string name = "golden_jux (shard " + std::to_string(shard + 1) + " of 3)";
    const std::vector<std::string> in_shard = e2e::shard_of(e2e::golden_tests(), shard, 3);
    std::string want = suite_line(name, "golden_jux", shard, in_shard.size(), 0) + "  property shard: " +
                       std::to_string(shard + 1) + " of 3\n";
    for (const auto& test : in_shard) want += testcase("golden_jux", test);
    EXPECT_EQ(outline(document), want + "  system-out\n  system-err\n");
    files.push_back(notes() / ("shard" + std::to_string(shard) + ".xml"));
    e2e::write_file(files.back(), document);
  }

  if (!e2e::junit_merger_present()) GTEST_SKIP() << e2e::kNoJunitMerger;
  const std::string merged = e2e::junit_merged(files);
  EXPECT_EQ(e2e::junit_schema_problem(merged, {"junit-10.xsd", "junit-4.xsd"}), "") << merged;
  std::string want;
  for (int shard = 0; shard < 3; ++shard) {
    const std::vector<std::string> in_shard = e2e::shard_of(e2e::golden_tests(), shard, 3);
    want += suite_line("golden_jux (shard " + std::to_string(shard + 1) + " of 3)", "golden_jux", shard,
                       in_shard.size(), 0) +
            "  property shard: " + std::to_string(shard + 1) + " of 3\n";
    for (const auto& test : in_shard) want += testcase("golden_jux", test);
    want += "  system-out\n  system-err\n";
  }
  EXPECT_EQ(outline(merged), want);
}

}  // namespace
}  // namespace golden_e2e
