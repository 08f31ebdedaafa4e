// The JUnit document. The root element carries totals known only at the end,
// so results are collected and the document after the declaration is written
// by run_finish, on one line.
#include "runner/report/junit_report.hpp"

#include <vector>

#include "base/try.hpp"
#include "runner/report/encode/cdata.hpp"
#include "runner/report/encode/seconds_text.hpp"
#include "runner/report/encode/xml_escape.hpp"
#include "runner/report/junit_case_names.hpp"

namespace runner {

namespace {

// One result held until run_finish. It owns its strings, since the views given to test_result need
// not last that long.
struct FinishedCase {
  std::string name;
  TestKind kind;
  TestOutcome outcome;
  std::chrono::nanoseconds duration;
  std::string captured;
};

// A failure's attributes: `type` and, when the failure carries one, `message`.
void append_failure_attributes(std::string& out, TestOutcome::Kind kind, const std::string& message) {
  using Kind = TestOutcome::Kind;
  // Only FailedWithMessage writes a `message`, escaped because it sits inside a quoted attribute.
  // A time limit gives type "timeout", and the other kinds give "assert".
  if (kind == Kind::FailedWithMessage) out += " message=\"" + xml_escape(message) + "\"";
  out += kind == Kind::TimeLimitExceeded ? " type=\"timeout\"" : " type=\"assert\"";
}

// A failed try kept beside the test's own result (`element` flakyFailure or
// rerunFailure), with that try's output.
void append_try(std::string& out, std::string_view element, const TestOutcome::EarlierTry& failed) {
  out += '<';
  out += element;
  append_failure_attributes(out, failed.kind, failed.message);
  // A try that printed nothing becomes a self-closing element, such as <flakyFailure
  // type="assert"/>.
  if (failed.captured.empty()) {
    out += "/>";
    return;
  }
  out += "><system-out>" + wrap_cdata(failed.captured) + "</system-out></";
  out += element;
  out += '>';
}

// Appends one test's element to `out`. The opening tag is left without its closing bracket, so
// each branch of the switch below must end it, either as "/>" or as ">" with children and a
// closing tag.
void append_testcase(std::string& out, const FinishedCase& test, bool show_output) {
  using Kind = TestOutcome::Kind;
  if (test.outcome.kind == Kind::Ignored) return;  // counted in skipped only

  const CaseNames names = case_names(test.name, test.kind);
  out += "<testcase classname=\"";
  out += xml_escape(names.class_name);
  out += "\" name=\"";
  out += xml_escape(names.test_name);
  out += "\" time=\"";
  out += seconds_text(test.duration);
  out += '"';

  const auto& earlier = test.outcome.earlier_tries;
  switch (test.outcome.kind) {
    case Kind::Passed:
      // Earlier failed tries force the long form even when output is not to be shown:
      // `show_output` governs only the passing try's own text, never that of the failed ones.
      if (earlier.empty() && (test.captured.empty() || !show_output)) {
        out += "/>";
        return;
      }
      out += '>';
      for (const auto& failed : earlier) append_try(out, "flakyFailure", failed);
      if (!test.captured.empty() && show_output) out += "<system-out>" + wrap_cdata(test.captured) + "</system-out>";
      out += "</testcase>";
      return;
    case Kind::TimeLimitExceeded:
    case Kind::Failed:
    case Kind::FailedWithMessage: {
      // Tried more than once, every try failed: the first try is the
      // failure, each later one a rerun failure.
      std::vector<TestOutcome::EarlierTry> tries = earlier;
      // `earlier_tries` lacks the final try, so it is added here from the outcome and the captured
      // output. The list therefore has at least one element and front() is valid. With two earlier
      // tries, try 1 becomes the failure and tries 2 and 3 become rerunFailure elements.
      tries.push_back({test.outcome.kind, test.outcome.message, test.captured});
      const TestOutcome::EarlierTry& first = tries.front();
      out += "><failure";
      append_failure_attributes(out, first.kind, first.message);
      out += "/>";
      for (std::size_t i = 1; i < tries.size(); ++i) append_try(out, "rerunFailure", tries[i]);
      // A time-limit failure does not carry its output.
      if (!first.captured.empty() && first.kind != Kind::TimeLimitExceeded) {
        // This is the first try's output, placed after the reruns as a direct child of the
        // testcase; the reruns carry theirs inside their own elements.
        out += "<system-out>" + wrap_cdata(first.captured) + "</system-out>";
      }
      out += "</testcase>";
      return;
    }
    // Ignored tests have already returned above, so this label only completes the switch.
    case Kind::Ignored:
      return;
  }
}

// Writes to the terminal twice: the declaration in run_start and everything else in run_finish. In
// between, results only gather in `finished_`, so nothing of a test is visible while the run goes
// on.
class JunitReport final : public ReportWriter {
 public:
  explicit JunitReport(Terminal& terminal) : terminal_(terminal) {}

  platform::Status run_start(std::size_t, std::optional<std::uint64_t>) override {
    return emit("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  }

  platform::Status test_start(const TestEntry&) override { return {}; }
  platform::Status slow_test(const TestEntry&) override { return {}; }

  platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                               std::optional<std::chrono::nanoseconds> exec_time, std::string_view captured,
                               const RunTally&) override {
    // A test without a measured time is stored with zero, so its testcase still gets a `time`
    // attribute.
    finished_.push_back({std::string(entry.name), entry.kind, outcome,
                         exec_time.value_or(std::chrono::nanoseconds::zero()), std::string(captured)});
    return {};
  }

  platform::Result<bool> run_finish(RunTally& tally) override {
    // The totals come from the tally rather than from counting `finished_`, and they precede the
    // testcases because they are attributes of the opening suite tag.
    std::string document = "<testsuites><testsuite name=\"test\" package=\"test\" id=\"0\" errors=\"0\" failures=\"";
    document += std::to_string(tally.failed);
    document += "\" tests=\"";
    document += std::to_string(tally.total);
    document += "\" skipped=\"";
    document += std::to_string(tally.ignored);
    document += "\" >";
    for (const auto& test : finished_) append_testcase(document, test, tally.show_output);
    document += "<system-out/><system-err/></testsuite></testsuites>\n";
    finished_.clear();
    // A terminal error leaves here before the verdict, so the true or false below is returned only
    // once the document has been written and flushed.
    JUX_TRY(emit(document));
    return tally.failed == 0;
  }

 private:
  // Flushes after each write, so the declaration goes out at the start instead of waiting in a
  // buffer for the end of the run.
  platform::Status emit(std::string_view text) {
    JUX_TRY(terminal_.write(text));
    return terminal_.flush();
  }

  // Held by reference: the terminal must outlive this writer.
  Terminal& terminal_;
  std::vector<FinishedCase> finished_;
};

}  // namespace

std::unique_ptr<ReportWriter> make_junit_writer(Terminal& terminal) { return std::make_unique<JunitReport>(terminal); }

}  // namespace runner
