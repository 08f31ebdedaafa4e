/*
 * Checks the JUnit XML output, which cannot be written as the run goes. run_start writes the XML
 * declaration, the results are then held in the writer, and run_finish writes the rest in a single
 * write and empties the list. The suite's counts come from the tally passed to run_finish and not
 * from the held results, so each test fills the tally in itself.
 */
#include "runner/report/junit_report.hpp"

#include <gtest/gtest.h>

#include "test_support/fake_terminal.hpp"

namespace {
using namespace std::chrono_literals;
using runner::TestEntry;
using runner::TestKind;
using runner::TestOutcome;
using Kind = TestOutcome::Kind;

TestEntry entry(std::string_view name, TestKind kind = TestKind::Integration) {
  TestEntry e;
  e.name = name;
  e.kind = kind;
  return e;
}

// No newline follows it, so the document continues on the same line.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

struct JunitReport : ::testing::Test {
  test_support::FakeTerminal terminal;
  std::unique_ptr<runner::ReportWriter> writer = runner::make_junit_writer(terminal);
  runner::RunTally tally;

  void finished(const TestEntry& e, const TestOutcome& outcome, std::optional<std::chrono::nanoseconds> time = {},
                std::string_view captured = "") {
    ASSERT_TRUE(writer->test_result(e, outcome, time, captured, tally).ok());
  }

  // The document after the declaration.
  std::string finish() {
    // Drops the declaration or an earlier document, so the text returned and the count of one
    // write cover this call alone.
    terminal.clear();
    auto passed = writer->run_finish(tally);
    EXPECT_TRUE(passed.ok());
    EXPECT_EQ(passed.value(), tally.failed == 0);
    EXPECT_EQ(terminal.writes.size(), 1u);
    EXPECT_FALSE(terminal.unflushed());
    return terminal.text;
  }
};

// Starts, slow tests and results leave no trace yet, and the seed is not written. The declaration
// is flushed at once.
TEST_F(JunitReport, DeclarationFirstThenNothingUntilTheEnd) {
  ASSERT_TRUE(writer->run_start(2, 7u).ok());
  ASSERT_TRUE(writer->test_start(entry("a")).ok());
  ASSERT_TRUE(writer->slow_test(entry("a")).ok());
  finished(entry("a"), {Kind::Passed});
  EXPECT_EQ(terminal.text, kDeclaration);
  EXPECT_FALSE(terminal.unflushed());
}

// An ignored test gets no testcase and shows only in the skipped count. A test over its limit has
// a failure of type "timeout" and no output, even if some was captured. A missing time is written
// as 0. The tally says 6 tests and 3 failures and the attributes repeat that, whatever the number
// of results held.
TEST_F(JunitReport, EveryOutcome) {
  tally = {.total = 6, .passed = 2, .failed = 3, .ignored = 1};
  finished(entry("quiet"), {Kind::Passed}, {}, "");
  finished(entry("chatty"), {Kind::Passed}, {}, "hidden\n");
  // Each newline closes the CDATA section, is written as &#xA; and opens a new one. The text
  // starts and ends with a newline, which gives the empty sections at both ends.
  finished(entry("broken"), {Kind::Failed}, 1500ms, "\nthread 'broken' panicked\nend\n");
  finished(entry("silent"), {Kind::Failed});
  finished(entry("expected"), {Kind::FailedWithMessage, "did not fail"}, {}, "x");
  finished(entry("slow"), {Kind::TimeLimitExceeded}, 2s, "not shown");
  finished(entry("skipped"), {Kind::Ignored});
  EXPECT_EQ(finish(),
            "<testsuites><testsuite name=\"test\" package=\"test\" id=\"0\" errors=\"0\" failures=\"3\" "
            "tests=\"6\" skipped=\"1\" >"
            "<testcase classname=\"integration\" name=\"quiet\" time=\"0\"/>"
            "<testcase classname=\"integration\" name=\"chatty\" time=\"0\"/>"
            "<testcase classname=\"integration\" name=\"broken\" time=\"1.5\"><failure type=\"assert\"/>"
            "<system-out><![CDATA[]]>&#xA;<![CDATA[thread 'broken' panicked]]>&#xA;<![CDATA[end]]>&#xA;"
            "<![CDATA[]]></system-out></testcase>"
            "<testcase classname=\"integration\" name=\"silent\" time=\"0\"><failure type=\"assert\"/></testcase>"
            "<testcase classname=\"integration\" name=\"expected\" time=\"0\">"
            "<failure message=\"did not fail\" type=\"assert\"/><system-out><![CDATA[x]]></system-out></testcase>"
            "<testcase classname=\"integration\" name=\"slow\" time=\"2\"><failure type=\"timeout\"/></testcase>"
            "<system-out/><system-err/></testsuite></testsuites>\n");
}

// The pair "<?" is split over two CDATA sections, so it never stands together in the document. A
// pass without output stays a self-closed element even with show_output set.
TEST_F(JunitReport, ShowOutputWritesPassingOutput) {
  tally = {.total = 2, .passed = 2};
  tally.show_output = true;
  finished(entry("chatty"), {Kind::Passed}, 250ms, "hi <?there?>");
  finished(entry("quiet"), {Kind::Passed});
  EXPECT_EQ(finish(),
            "<testsuites><testsuite name=\"test\" package=\"test\" id=\"0\" errors=\"0\" failures=\"0\" "
            "tests=\"2\" skipped=\"0\" >"
            "<testcase classname=\"integration\" name=\"chatty\" time=\"0.25\"><system-out>"
            "<![CDATA[hi <]]><![CDATA[?there?>]]></system-out></testcase>"
            "<testcase classname=\"integration\" name=\"quiet\" time=\"0\"/>"
            "<system-out/><system-err/></testsuite></testsuites>\n");
}

// A unit test's name is split at its last "::", with "main" as the class when there is none. A doc
// test's name is trimmed and split at " - ", and without that separator the class is empty. The
// other kinds use a fixed class and keep the full name, "::" included. Both parts are escaped.
TEST_F(JunitReport, ClassAndTestNamesByKind) {
  struct Case {
    std::string_view name;
    TestKind kind;
    std::string_view classname, testname;
  };
  const Case cases[] = {
      {"parse_nested", TestKind::Integration, "integration", "parse_nested"},
      {"a::b", TestKind::Integration, "integration", "a::b"},
      {"top_level", TestKind::Unit, "main", "top_level"},
      {"module::inner::case", TestKind::Unit, "module::inner", "case"},
      {"  src/lib.rs - Thing::new (line 12) ", TestKind::Doc, "src/lib.rs", "Thing::new (line 12)"},
      {"no separator ", TestKind::Doc, "", "no separator"},
      {"whatever::it::is", TestKind::Unknown, "unknown", "whatever::it::is"},
      {"a<b>::\"c&d\"", TestKind::Unit, "a&lt;b&gt;", "&quot;c&amp;d&quot;"},
  };
  // One writer serves all the cases; each finish empties the list for the next.
  for (const auto& c : cases) {
    tally = {.total = 1, .passed = 1};
    finished(entry(c.name, c.kind), {Kind::Passed});
    const std::string doc = finish();
    const std::string testcase = "<testcase classname=\"" + std::string(c.classname) + "\" name=\"" +
                                 std::string(c.testname) + "\" time=\"0\"/>";
    EXPECT_NE(doc.find(testcase), std::string::npos) << doc;
  }
}

// The newline has to be a character reference here, since an XML parser turns a raw one inside an
// attribute into a space.
TEST_F(JunitReport, FailureMessagesAreEscaped) {
  tally = {.total = 1, .failed = 1};
  finished(entry("t"), {Kind::FailedWithMessage, "panic did not contain expected string\n      panic message: \"<x>\""});
  EXPECT_NE(finish().find("<failure message=\"panic did not contain expected string&#xA;      panic message: "
                          "&quot;&lt;x&gt;&quot;\" type=\"assert\"/>"),
            std::string::npos);
}

TEST_F(JunitReport, EmptyRunAndTheListIsEmptiedByTheEnd) {
  tally = {.total = 1, .passed = 1};
  finished(entry("once"), {Kind::Passed});
  EXPECT_NE(finish().find("name=\"once\""), std::string::npos);
  // The assignment also sets the other counts back to zero. The second document has no testcase
  // left from the first, and the filtered count is not shown anywhere in it.
  tally = {.filtered_out = 9};
  EXPECT_EQ(finish(),
            "<testsuites><testsuite name=\"test\" package=\"test\" id=\"0\" errors=\"0\" failures=\"0\" "
            "tests=\"0\" skipped=\"0\" ><system-out/><system-err/></testsuite></testsuites>\n");
}

// Only the two calls that write are checked. As a failed write leaves no verdict, run_finish
// returns the error in its place.
TEST_F(JunitReport, WriteErrorsAreReturned) {
  terminal.fail_writes = true;
  EXPECT_EQ(writer->run_start(1, std::nullopt).error().kind(), platform::IoErrorKind::BrokenPipe);
  auto finish = writer->run_finish(tally);
  ASSERT_FALSE(finish.ok());
  EXPECT_EQ(finish.error().kind(), platform::IoErrorKind::BrokenPipe);
}

}  // namespace
