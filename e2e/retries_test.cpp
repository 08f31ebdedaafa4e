// Flaky tools: with JUX_TEST_RETRIES=N a failing test runs again, up to N
// more times, each time in a fresh sandbox home. A pass on a later try is a
// pass marked flaky; a test that fails every try shows each try's output.
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "e2e/golden_fixture.hpp"
#include "e2e/report_tools.hpp"

namespace golden_e2e {
namespace {

const std::string kSuite = "tests/golden_jux.cpp";
constexpr std::string_view kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n";

class Retries : public GoldenSuite {
 protected:
  // The default tool notes each call ("command home") and behaves by its
  // command: cleanup-session fails its first call only, session-resume
  // always fails, everything else passes.
  void SetUp() override {
    GoldenSuite::SetUp();
    const std::string calls = (notes() / "calls").string();
    default_tool("echo \"$1 $HOME\" >> '" + calls + "'\n" +
                 "case \"$1\" in\n"
                 "  cleanup-session) [ \"$(grep -c '^cleanup-session ' '" + calls + "')\" -gt 1 ] || exit 3 ;;\n"
                 "  session-resume) exit 4 ;;\n"
                 "esac\n"
                 "exit 0\n");
    for (const char* name : {"cleanup_session_empty", "session_resume_empty", "stop_all"}) {
      golden(std::string(name) + ".exitcode", "0\n");
    }
  }

  // Each call's command, in order, and how many distinct homes they had.
  std::vector<std::string> commands() const {
    std::istringstream lines(e2e::read_file(notes() / "calls"));
    std::vector<std::string> out;
    for (std::string command, home; lines >> command >> home;) out.push_back(command);
    return out;
  }
  std::size_t homes() const {
    std::istringstream lines(e2e::read_file(notes() / "calls"));
    std::set<std::string> seen;
    for (std::string command, home; lines >> command >> home;) seen.insert(home);
    return seen.size();
  }

  e2e::ProcessResult retried(std::vector<std::string> args, const char* retries, e2e::EnvChanges env = {}) {
    env.emplace("JUX_TEST_RETRIES", retries);
    env.emplace("JUX_TEST_UNSTABLE", "1");
    return suite(std::move(args), env);
  }
};

std::string mismatch(const std::string& test, const std::string& golden_case, int left) {
  return "\nthread '" + test + "' (#) panicked at " + call_site(kSuite, "check_exit_code(out)", "golden_" + golden_case) +
         ":\nassertion `left == right` failed: exit code mismatch for " + golden_case + "\n  left: " +
         std::to_string(left) + "\n right: 0\n";
}

// Passes on its second try: ok, marked flaky, named after the summary; each
// try had a home of its own.
TEST_F(Retries, APassOnALaterTryIsFlaky) {
  const auto r = retried({"--exact", "golden_cleanup_session_empty"}, "2");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 1 test\ntest golden_cleanup_session_empty ... ok (flaky: passed on try 2 of 3)\n\n"
            "test result: ok. 1 passed; 0 failed; 0 ignored; 0 measured; " +
                e2e::filtered_out(1) +
                "; finished in #s\n\n"
                "1 flaky test passed on a retry: golden_cleanup_session_empty\n\n");
  EXPECT_EQ(commands(), (std::vector<std::string>{"cleanup-session", "cleanup-session"}));
  EXPECT_EQ(homes(), 2u);

  // Terse: a plain pass mark, and the same line.
  std::filesystem::remove(notes() / "calls");
  const auto terse = retried({"--format", "terse", "--exact", "golden_cleanup_session_empty"}, "1");
  EXPECT_EQ(e2e::scrub(terse.out),
            "\nrunning 1 test\n.\n"
            "test result: ok. 1 passed; 0 failed; 0 ignored; 0 measured; " +
                e2e::filtered_out(1) +
                "; finished in #s\n\n"
                "1 flaky test passed on a retry: golden_cleanup_session_empty\n\n");
}

// Fails every try: FAILED, with each try's output under its number (the
// backtrace hint with the first failure of the run only).
TEST_F(Retries, AFailureOnEveryTryShowsEachTry) {
  const auto r = retried({"--exact", "golden_session_resume_empty"}, "2");
  EXPECT_EQ(r.status, 101);
  const std::string name = "golden_session_resume_empty";
  const std::string failure = mismatch(name, "session_resume_empty", 4);
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 1 test\ntest " + name + " ... FAILED\n\nfailures:\n\n"
            "---- " + name + " stdout (try 1 of 3) ----\n" + failure + std::string(kHint) + "\n"
            "---- " + name + " stdout (try 2 of 3) ----\n" + failure + "\n"
            "---- " + name + " stdout (try 3 of 3) ----\n" + failure + "\n"
            "\nfailures:\n    " + name + "\n\n"
            "test result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; " + e2e::filtered_out(1) +
                "; finished in #s\n\n");
  EXPECT_EQ(homes(), 3u);

  // No retries asked for: the report is the usual one.
  std::filesystem::remove(notes() / "calls");
  const auto once = retried({"--exact", name}, "0");
  EXPECT_EQ(e2e::scrub(once.out), failed_run({{name, call_site(kSuite, "check_exit_code(out)", "golden_session_resume_empty"),
                                                 "assertion `left == right` failed: exit code mismatch for "
                                                 "session_resume_empty\n  left: 4\n right: 0"}}));
  EXPECT_EQ(commands().size(), 1u);
}

// The JUnit document: a flaky pass holds one flakyFailure with that try's
// output; a test failing every try holds its failure and a rerunFailure per
// retry. Both validate against the schema with these elements.
TEST_F(Retries, JunitDocumentHoldsTheTries) {
  const auto r = retried({"-Z", "unstable-options", "--format", "junit", "--test-threads", "1", "--exact",
                          "golden_cleanup_session_empty", "golden_session_resume_empty"},
                         "2");
  EXPECT_EQ(r.status, 101);
  const std::string doc = r.out;
  static const std::regex output(R"(<system-out><!\[CDATA\[[\s\S]*?</system-out>)");
  static const std::regex times(R"( time="[0-9.]+")");
  EXPECT_EQ(std::regex_replace(std::regex_replace(doc, output, "<system-out>#</system-out>"), times, ""),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><testsuites><testsuite name=\"test\" package=\"test\" id=\"0\" "
            "errors=\"0\" failures=\"1\" tests=\"2\" skipped=\"0\" >"
            "<testcase classname=\"integration\" name=\"golden_cleanup_session_empty\">"
            "<flakyFailure type=\"assert\"><system-out>#</system-out></flakyFailure></testcase>"
            "<testcase classname=\"integration\" name=\"golden_session_resume_empty\"><failure type=\"assert\"/>"
            "<rerunFailure type=\"assert\"><system-out>#</system-out></rerunFailure>"
            "<rerunFailure type=\"assert\"><system-out>#</system-out></rerunFailure>"
            "<system-out>#</system-out></testcase><system-out/><system-err/></testsuite></testsuites>\n");
  // The flaky try's own output, as a reader of the document gets it.
  EXPECT_NE(doc.find("<flakyFailure type=\"assert\"><system-out><![CDATA[]]>&#xA;<![CDATA[thread "
                     "'golden_cleanup_session_empty' ("),
            std::string::npos);
  EXPECT_NE(doc.find("exit code mismatch for cleanup_session_empty]]>&#xA;<![CDATA[  left: 3]]>"), std::string::npos);
  if (!e2e::junit_schemas_present()) GTEST_SKIP() << e2e::kNoJunitSchemas;
  EXPECT_EQ(e2e::junit_schema_problem(doc, {"junit-10.xsd"}), "") << doc;
}

// Tries that fail differently (exit codes 4, 5, 6): the failure and the
// test's own output are the first try's, the rerun failures the later ones'
// in order.
TEST_F(Retries, JunitFailureIsTheFirstTry) {
  const std::string calls = (notes() / "resumes").string();
  const std::string tool = other_tool("echo >> '" + calls + "'\nexit $((3 + $(grep -c '' '" + calls + "')))\n");
  const auto r = retried({"-Z", "unstable-options", "--format", "junit", "--exact", "golden_session_resume_empty"},
                         "2", {{"JUX_BINARY", tool}});
  EXPECT_EQ(r.status, 101);
  const std::string& doc = r.out;
  EXPECT_NE(e2e::junit_system_out(doc, "golden_session_resume_empty").find("\n  left: 4\n"), std::string::npos) << doc;
  const std::size_t second = doc.find("<rerunFailure"), third = doc.find("<rerunFailure", second + 1),
                    own = doc.find("</rerunFailure><system-out>");
  ASSERT_NE(own, std::string::npos) << doc;
  EXPECT_LT(doc.find("left: 5]]>", second), third) << doc;
  EXPECT_LT(doc.find("left: 6]]>", third), own) << doc;
  EXPECT_NE(doc.find("left: 4]]>", own), std::string::npos) << doc;
}

// The JSON result lines carry the tries as fields after the usual ones.
TEST_F(Retries, JsonLinesMarkTheTries) {
  const auto r = retried({"-Z", "unstable-options", "--format", "json", "--test-threads", "1", "--exact",
                          "golden_cleanup_session_empty", "golden_stop_all"},
                         "1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::json_lines_problem(r.out), "") << r.out;
  const std::regex flaky(
      R"(\{ "type": "test", "name": "golden_cleanup_session_empty", "event": "ok", "try": 2, "tries_allowed": 2, )"
      R"("failed_tries": \[\{ "try": 1, "stdout": "\\nthread 'golden_cleanup_session_empty' \([0-9]+\) panicked at [^"]*" \}\] \}\n)");
  EXPECT_TRUE(std::regex_search(r.out, flaky)) << r.out;
  EXPECT_NE(r.out.find("{ \"type\": \"test\", \"name\": \"golden_stop_all\", \"event\": \"ok\" }\n"), std::string::npos)
      << r.out;
}

// --fail-fast stops only at a test that failed every try: the flaky one
// before it passes, and the test after it never runs.
TEST_F(Retries, FailFastStopsOnlyOnATestThatFailedEveryTry) {
  const auto r = retried({"-Z", "unstable-options", "--fail-fast", "--test-threads", "1", "--exact",
                          "golden_cleanup_session_empty", "golden_session_resume_empty", "golden_stop_all"},
                         "1");
  EXPECT_EQ(r.status, 101);
  const std::string failure = mismatch("golden_session_resume_empty", "session_resume_empty", 4);
  EXPECT_EQ(e2e::scrub(r.out),
            "\nrunning 3 tests\n"
            "test golden_cleanup_session_empty ... ok (flaky: passed on try 2 of 2)\n"
            "test golden_session_resume_empty ... FAILED\n\nfailures:\n\n"
            "---- golden_session_resume_empty stdout (try 1 of 2) ----\n" + failure + "\n"
            "---- golden_session_resume_empty stdout (try 2 of 2) ----\n" + failure + "\n"
            "\nfailures:\n    golden_session_resume_empty\n\n"
            "test result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; " + e2e::filtered_out(3) +
                "; finished in #s\n\n"
                "1 flaky test passed on a retry: golden_cleanup_session_empty\n\n");
  EXPECT_EQ(commands(), (std::vector<std::string>{"cleanup-session", "cleanup-session", "session-resume",
                                                  "session-resume"}));
}

TEST_F(Retries, BadCountStopsTheRunBeforeItsFirstLine) {
  for (const char* value : {"", "many", "-1", "1.5"}) {
    const auto r = retried({"golden_setup"}, value);
    EXPECT_EQ(r.status, 101) << value;
    EXPECT_EQ(r.out, "") << value;
    EXPECT_NE(r.err.find("\nJUX_TEST_RETRIES should be a number, but is `" + std::string(value) + "`\n"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace golden_e2e
