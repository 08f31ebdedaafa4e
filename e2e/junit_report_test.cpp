// The JUnit document, as users of `--format junit` and CI systems see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "e2e/report_tools.hpp"

namespace {
using e2e::run_unstable;

// No line feed follows the declaration here, because the whole document sits on a single line.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Closes the elements that suite_open leaves open. Its line feed is the only raw one a document
// may hold, and expect_one_line counts on that.
constexpr std::string_view kEnd = "<system-out/><system-err/></testsuite></testsuites>\n";

// How many tests the suite has.
std::size_t all_tests() { return e2e::golden_tests().size(); }

// Builds the start of a document up to the first testcase; the caller appends the testcases and
// kEnd. The results are compared byte for byte, so even the space before the closing angle bracket
// matters. The tests count includes skipped tests, so a run that skips everything has the same
// number in both places.
std::string suite_open(std::size_t failures, std::size_t tests, std::size_t skipped) {
  return std::string(kDeclaration) + "<testsuites><testsuite name=\"test\" package=\"test\" id=\"0\" errors=\"0\" failures=\"" +
         std::to_string(failures) + "\" tests=\"" + std::to_string(tests) + "\" skipped=\"" + std::to_string(skipped) +
         "\" >";
}

// The default time of 0 is what a run writes when no time option is given. ReportTime passes #
// instead, to match a document that went through scrub_times.
std::string passed(const std::string& name, std::string_view time = "0") {
  return "<testcase classname=\"integration\" name=\"" + name + "\" time=\"" + std::string(time) + "\"/>";
}

// Times masked: time="0.001234" -> time="#".
std::string scrub_times(const std::string& doc) {
  // The pattern also matches a plain 0, so a masked document can't show whether a time was really
  // measured. ReportTime looks for zeros in the raw output for that reason.
  static const std::regex time(R"(time="[0-9.]+")");
  return std::regex_replace(doc, time, "time=\"#\"");
}

// Masks the thread id and the check's position in an abort report.
std::string scrub_report(const std::string& doc) {
  // Masking line and column lets checks move within golden_jux.cpp without breaking the expected
  // text; the file name itself is still compared.
  static const std::regex location(R"(golden_jux\.cpp:[0-9]+:[0-9]+:)");
  return std::regex_replace(e2e::scrub(doc), location, "golden_jux.cpp:#:#:");
}

// The document is one line (junit_schema_test checks it against the schemas).
void expect_one_line(const e2e::ProcessResult& r) {
  // Line feeds in captured output have to appear as character references. One written raw would
  // raise this count above 1.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(JunitReport, ListingIsThePlainOne) {
  // With --list the junit format has no effect: the output is the plain listing, with no XML
  // around it.
  auto r = run_unstable(e2e::golden_jux(), {"--list", "--format", "junit"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, e2e::listing_of(e2e::golden_tests()));
  EXPECT_EQ(r.err, "");
}

TEST(JunitReport, PassingRun) {
  // Passing tests of this suite print nothing, so --show-output adds nothing.
  for (const bool show_output : {false, true}) {
    // One thread keeps the testcases in the order of golden_tests, which is the order the expected
    // document is put together in.
    std::vector<std::string> args = {"--format", "junit", "--test-threads", "1"};
    if (show_output) args.push_back("--show-output");
    auto r = run_unstable(e2e::golden_jux(), args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expect_one_line(r);
    std::string expected = suite_open(0, all_tests(), 0);
    for (const auto& name : e2e::golden_tests()) expected += passed(name);
    EXPECT_EQ(r.out, expected + std::string(kEnd)) << show_output;
  }
}

// One failing test among passing ones (edited golden exit code): its abort report is
// the testcase's character data, each line feed as a reference between sections.
TEST(JunitReport, FailingRun) {
  e2e::reset_fixture_root();
  // The expected exit code becomes 1 while the command still exits with 0, which gives the "left:
  // 0" and "right: 1" lines below. Only golden_setup reads this file's value in a way that fails,
  // so the failure count is 1.
  e2e::write_file(e2e::fixture_root() / "tests/golden/jux/setup.exitcode", "1\n");
  auto r = run_unstable(e2e::golden_jux_fixture(), {"--format", "junit", "--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  expect_one_line(r);
  const std::string doc = scrub_report(r.out);
  // Each line of the report becomes its own CDATA section. The report begins with a line feed, so
  // the first section is empty and a reference follows it before the "thread" line.
  const std::string failing_open =
      "<testcase classname=\"integration\" name=\"golden_setup\" time=\"0\"><failure type=\"assert\"/><system-out>"
      "<![CDATA[]]>&#xA;<![CDATA[thread 'golden_setup' (#) panicked at tests/golden_jux.cpp:#:#:]]>&#xA;"
      "<![CDATA[assertion `left == right` failed: exit code mismatch for setup]]>&#xA;<![CDATA[  left: 0]]>&#xA;"
      "<![CDATA[ right: 1]]>&#xA;";
  // Starts with the end of the hint's section. The empty section after the reference is there
  // because the report ends in a line feed.
  const std::string failing_close = "]]>&#xA;<![CDATA[]]></system-out></testcase>";
  // Collects the passing testcases on either side of the failing one. golden_setup goes into
  // neither string, since its testcase is matched by failing_open and failing_close.
  std::string before = suite_open(1, all_tests(), 0), after;
  for (const auto& name : e2e::golden_tests()) {
    if (name < "golden_setup") before += passed(name);
    if (name > "golden_setup") after += passed(name);
  }
  after += kEnd;
  // Both ends must match before the middle is cut out, as the length below is an unsigned
  // subtraction that means nothing for a document of another shape.
  ASSERT_TRUE(doc.starts_with(before + failing_open)) << doc;
  ASSERT_TRUE(doc.ends_with(failing_close + after)) << doc;
  // A view into doc covering what lies between the two matched ends: the opening of one CDATA
  // section and its text, without the section's end.
  const std::string_view hint(doc.data() + before.size() + failing_open.size(),
                              doc.size() - before.size() - failing_open.size() - failing_close.size() - after.size());
  // The hint must be a single section, so a further report line here would fail the test. Its
  // wording is left open.
  EXPECT_TRUE(hint.starts_with("<![CDATA[") && hint.find("]]>") == std::string_view::npos) << hint;
}

// Output that holds "]]>", "<?", control characters and bytes that are not
// UTF-8 still makes a valid document, and a reader gets the text back.
TEST(JunitReport, AwkwardCapturedOutput) {
  e2e::reset_fixture_root();
  const auto tool = e2e::fixture_root() / "fake/jux";
  // The shell's printf turns the octal escapes into bytes: 001 and 033 are control characters, 177
  // is DEL, and 377 and 376 can't occur in UTF-8. JUX_BINARY makes the suite run this script in
  // place of the real tool.
  e2e::write_file(tool,
                    "#!/bin/sh\n"
                    "printf ']]> <?xml ?> \\001\\033[31m red\\177 \\377\\376 bad <![CDATA[\\nsecond line\\n' >&2\n"
                    "exit 2\n",
                    true);
  // The same bytes go through both formats because they differ in what survives. JSON keeps
  // control characters as escapes, while XML has no way to hold them and gets U+FFFD.
  for (const std::string format : {"junit", "json"}) {
    auto r = run_unstable(e2e::golden_jux_fixture(), {"--format", format, "--exact", "golden_unknown_cmd"},
                          {{"JUX_BINARY", tool.string()}});
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.err, "");
    if (format == "junit") {
      expect_one_line(r);
      // The two control characters and the two invalid bytes each turn into one U+FFFD, written
      // here as EF BF BD. DEL stays, since XML 1.0 allows it. A search is used because the tool's
      // output is only part of the failure report.
      EXPECT_NE(e2e::junit_system_out(r.out, "golden_unknown_cmd")
                    .find("got: ]]> <?xml ?> \xEF\xBF\xBD\xEF\xBF\xBD[31m red\x7F \xEF\xBF\xBD\xEF\xBF\xBD bad "
                          "<![CDATA[\nsecond line\n"),
                std::string::npos)
          << r.out;
    } else {
      EXPECT_EQ(e2e::json_lines_problem(r.out), "") << r.out;
      EXPECT_NE(r.out.find("got: ]]> <?xml ?> \\u0001\\u001b[31m red\\u007f \xEF\xBF\xBD\xEF\xBF\xBD bad "
                           "<![CDATA[\\nsecond line\\n"),
                std::string::npos)
          << r.out;
    }
  }
}

TEST(JunitReport, ReportTime) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "junit", "--report-time", "--test-threads", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_one_line(r);
  std::string expected = suite_open(0, all_tests(), 0);
  for (const auto& name : e2e::golden_tests()) expected += passed(name, "#");
  EXPECT_EQ(scrub_times(r.out), expected + std::string(kEnd));
  // Checked on the raw output, since masking would hide a time that was left at 0.
  EXPECT_EQ(r.out.find("time=\"0\""), std::string::npos) << "measured times are not zero";
}

TEST(JunitReport, EnsureTimeWithZeroLimits) {
  // With both limits at 0 any measured duration is too long, so tests that pass otherwise are all
  // counted as failures. Their testcases carry a timeout failure and no captured output.
  auto r = run_unstable(e2e::golden_jux(), {"--format", "junit", "--ensure-time", "--test-threads", "1"},
                        {{"JUX_TEST_TIME_INTEGRATION", "0,0"}});
  EXPECT_EQ(r.status, 101);
  expect_one_line(r);
  std::string expected = suite_open(all_tests(), all_tests(), 0);
  for (const auto& name : e2e::golden_tests()) {
    expected += "<testcase classname=\"integration\" name=\"" + name +
                "\" time=\"#\"><failure type=\"timeout\"/></testcase>";
  }
  EXPECT_EQ(scrub_times(r.out), expected + std::string(kEnd));
}

TEST(JunitReport, ShuffleSeedKeepsTheTestcasesInRunOrder) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "junit", "--shuffle-seed", "42", "--test-threads", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_one_line(r);
  const std::string open = suite_open(0, all_tests(), 0);
  // The cut below subtracts the lengths of both ends from the size, so they have to be present
  // first.
  ASSERT_TRUE(r.out.starts_with(open) && r.out.ends_with(kEnd)) << r.out;
  std::vector<std::string> names;
  static const std::regex testcase(R"re(<testcase classname="integration" name="([a-z_]+)" time="0"/>)re");
  std::string cases = r.out.substr(open.size(), r.out.size() - open.size() - kEnd.size());
  for (std::sregex_iterator it(cases.begin(), cases.end(), testcase), end; it != end; ++it) names.push_back((*it)[1]);
  // Nothing may remain once the passing testcases are removed. A failed testcase, a nonzero time
  // or a name with characters outside the pattern would be left over here.
  EXPECT_EQ(std::regex_replace(cases, testcase, ""), "");
  // Must come before the sort, which destroys the run order. The comparison after the sort then
  // shows that no test was lost or run twice.
  EXPECT_NE(names, e2e::golden_tests()) << "seed 42 reorders the suite";
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, e2e::golden_tests());
}

TEST(JunitReport, BenchWithoutTestsSkipsAll) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "junit", "--bench"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_one_line(r);
  // Skipped tests are counted but get no testcase element, so the closing part follows the opening
  // directly.
  EXPECT_EQ(r.out, suite_open(0, all_tests(), all_tests()) + std::string(kEnd));
}

TEST(JunitReport, EverythingFilteredOut) {
  auto r = run_unstable(e2e::golden_jux(), {"--format", "junit", "no_such_test"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_one_line(r);
  // Filtered tests appear in no count, not even as skipped, and an empty selection still gives a
  // complete document and status 0.
  EXPECT_EQ(r.out, suite_open(0, 0, 0) + std::string(kEnd));
}

}  // namespace

namespace {

// The synthetic suite's outcomes: output of a passing test under
// --show-output, bytes XML cannot hold, a runner message with quotes and line
// feeds, an ignored test, a unit test's class name.
TEST(JunitReport, SyntheticOutcomes) {
  // Names combine the place in the plan with the entry, so ignoremsg takes number 3 and unit gets
  // t00004. The ignored test is among the 5 tests and is the 1 skipped, but has no testcase;
  // printodd and xwrong are the 2 failures.
  auto r = run_unstable(e2e::synthetic_suite(), {"--format", "junit", "--show-output", "--test-threads", "1"},
                        {{"SYNTH_PLAN", "print,printodd,xwrong,ignoremsg,unit"}});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  expect_one_line(r);
  // A CDATA section can't contain its own end mark, so the mark is split: its two brackets finish
  // one section and the angle bracket starts the next. The opening of a processing instruction is
  // split the same way. A reader that joins the sections gets the original text back, which the
  // last check confirms.
  EXPECT_EQ(e2e::scrub(r.out),
            std::string(kDeclaration) +
                R"(<testsuites><testsuite name="test" package="test" id="0" errors="0" failures="2" tests="5" skipped="1" >)"
                R"(<testcase classname="integration" name="t00000_print" time="0"><system-out><![CDATA[out from t00000_print]]>&#xA;<![CDATA[err from t00000_print]]>&#xA;<![CDATA[thread of t00000_print]]>&#xA;<![CDATA[]]></system-out></testcase>)"
                R"(<testcase classname="integration" name="t00001_printodd" time="0"><failure type="assert"/><system-out><![CDATA[]]]]><![CDATA[> <]]><![CDATA[?x ��[0m �� end <![CDATA[]]>&#xA;&#xA;<![CDATA[thread 't00001_printodd' (#) panicked at runner/synthetic/synthetic_suite.cpp:1:1:]]>&#xA;<![CDATA[synthetic failure after odd output]]>&#xA;<![CDATA[note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure]]>&#xA;<![CDATA[]]></system-out></testcase>)"
                R"(<testcase classname="integration" name="t00002_xwrong" time="0"><failure message="failure message did not contain the expected text&#xA;    failure message: &quot;a \&quot;fizzle\&quot; happened&quot;&#xA; expected substring: &quot;boom&quot;" type="assert"/><system-out><![CDATA[]]>&#xA;<![CDATA[thread 't00002_xwrong' (#) panicked at runner/synthetic/synthetic_suite.cpp:1:1:]]>&#xA;<![CDATA[a "fizzle" happened]]>&#xA;<![CDATA[]]></system-out></testcase>)"
                R"(<testcase classname="main" name="t00004_unit" time="0"/>)"
                R"(<system-out/><system-err/></testsuite></testsuites>)"
                "\n");
  // What a reader gets back: the text, with U+FFFD for what XML cannot hold.
  EXPECT_TRUE(e2e::junit_system_out(r.out, "t00001_printodd")
                  .starts_with("]]> <?x \xEF\xBF\xBD\xEF\xBF\xBD[0m \xEF\xBF\xBD\xEF\xBF\xBD end <![CDATA[\n\nthread "));
}

}  // namespace
