// The JSON event stream of a run: one line per event, each built whole and
// written with a single write, so lines never tear.
#include "runner/report/json_report.hpp"

#include "base/try.hpp"
#include "runner/report/encode/json_field.hpp"
#include "runner/report/json_line.hpp"
#include "runner/report/encode/seconds_text.hpp"
#include "text/utf8.hpp"

namespace runner {

namespace {

// The three failing kinds share one word through the default branch; test_result tells them apart
// with a "message" or "reason" field.
std::string_view result_event(TestOutcome::Kind kind) {
  switch (kind) {
    case TestOutcome::Kind::Passed: return "ok";
    case TestOutcome::Kind::Ignored: return "ignored";
    default: return "failed";
  }
}

// Tried more than once: which try this result is and the failed tries
// before it, as fields after the usual ones that a reader may pass over.
void append_tries(std::string& line, const TestOutcome& outcome) {
  // A test that ran once gets none of these fields.
  if (outcome.earlier_tries.empty()) return;
  append_json_number(line, "try", outcome.try_number());
  append_json_number(line, "tries_allowed", outcome.tries_allowed);
  line += ", \"failed_tries\": [";
  for (std::size_t i = 0; i < outcome.earlier_tries.size(); ++i) {
    // Tries are stored in order from index 0 but numbered from 1: two earlier failures give
    // objects with "try" 1 and 2, and only the second has a comma before it.
    const auto& failed = outcome.earlier_tries[i];
    line += i == 0 ? "{ \"try\": " : ", { \"try\": ";
    line += std::to_string(i + 1);
    // Captured output is raw bytes while JSON holds Unicode text, so it is decoded before it is
    // escaped. A failed try shows its output whatever show_output says.
    if (!failed.captured.empty()) append_json_string(line, "stdout", text::decode_lossy(failed.captured));
    if (failed.kind == TestOutcome::Kind::FailedWithMessage) append_json_string(line, "message", failed.message);
    if (failed.kind == TestOutcome::Kind::TimeLimitExceeded) line += ", \"reason\": \"time limit exceeded\"";
    line += " }";
  }
  line += "]";
}

// Keeps nothing from one event to the next: each line is made from the call's arguments, and the
// totals come from the tally given to run_finish.
class JsonReport final : public ReportWriter {
 public:
  explicit JsonReport(Terminal& terminal) : terminal_(terminal) {}

  platform::Status run_start(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    std::string line = "{ \"type\": \"suite\", \"event\": \"started\"";
    append_json_number(line, "test_count", test_count);
    // The field is left out when the run is not shuffled, so its presence alone tells a reader
    // that the order was random.
    if (shuffle_seed) {
      line += ", \"shuffle_seed\": ";
      line += std::to_string(*shuffle_seed);
    }
    return write_json_line(terminal_, line + " }");
  }

  platform::Status test_start(const TestEntry& entry) override { return test_event("started", entry); }

  platform::Status slow_test(const TestEntry& entry) override { return test_event("timeout", entry); }

  platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                               std::optional<std::chrono::nanoseconds> exec_time, std::string_view captured,
                               const RunTally& tally) override {
    std::string line = "{ \"type\": \"test\"";
    append_json_string(line, "name", entry.name);
    append_json_string(line, "event", result_event(outcome.kind));
    // Without a measured time the field is missing, not zero. It is added unquoted, so that it
    // reads as a number.
    if (exec_time) {
      line += ", \"exec_time\": ";
      line += seconds_text(*exec_time);
    }
    // Output of a passed test appears only under show_output; with any other outcome it appears
    // whenever there is some.
    if (!captured.empty() && (outcome.kind != TestOutcome::Kind::Passed || tally.show_output)) {
      append_json_string(line, "stdout", text::decode_lossy(captured));
    }
    // At most one explaining field is added. A plain failure has nothing to explain, and an
    // ignored test has a message only if its entry carries one.
    switch (outcome.kind) {
      case TestOutcome::Kind::FailedWithMessage:
        append_json_string(line, "message", outcome.message);
        break;
      case TestOutcome::Kind::TimeLimitExceeded:
        line += ", \"reason\": \"time limit exceeded\"";
        break;
      case TestOutcome::Kind::Ignored:
        if (entry.ignore_message) append_json_string(line, "message", *entry.ignore_message);
        break;
      default:
        break;
    }
    append_tries(line, outcome);
    return write_json_line(terminal_, line + " }");
  }

  // Returns the verdict only once the closing line is written; a write error is returned in its
  // place.
  platform::Result<bool> run_finish(RunTally& tally) override {
    // Only failures decide the verdict: a run whose tests were all ignored or filtered out still
    // ends with "ok".
    const bool passed = tally.failed == 0;
    std::string line = "{ \"type\": \"suite\"";
    append_json_string(line, "event", passed ? "ok" : "failed");
    append_json_number(line, "passed", tally.passed);
    append_json_number(line, "failed", tally.failed);
    append_json_number(line, "ignored", tally.ignored);
    append_json_number(line, "measured", kMeasuredBenchmarks);
    append_json_number(line, "filtered_out", tally.filtered_out);
    line += ", \"exec_time\": ";
    // Unlike a test's time, the run's time is always present and is zero when none was recorded.
    line += seconds_text(tally.run_time.value_or(std::chrono::nanoseconds::zero()));
    JUX_TRY(write_json_line(terminal_, line + " }"));
    return passed;
  }

 private:
  // "event" before "name" here, unlike the result line.
  platform::Status test_event(std::string_view event, const TestEntry& entry) {
    std::string line = "{ \"type\": \"test\"";
    append_json_string(line, "event", event);
    append_json_string(line, "name", entry.name);
    return write_json_line(terminal_, line + " }");
  }


  // Borrowed, so the terminal must outlive the report.
  Terminal& terminal_;
};

}  // namespace

std::unique_ptr<ReportWriter> make_json_writer(Terminal& terminal) { return std::make_unique<JsonReport>(terminal); }

}  // namespace runner
