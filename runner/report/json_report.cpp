// The JSON event stream: one line per event, each built whole and written
// with a single write, so lines never tear.
#include "runner/report/json_report.hpp"

#include "runner/report/encode/json_escape.hpp"
#include "runner/report/encode/seconds_text.hpp"
#include "text/utf8.hpp"

namespace runner {

namespace {

void append_string(std::string& line, std::string_view key, std::string_view value) {
  line += ", \"";
  line += key;
  line += "\": \"";
  append_json_escaped(line, value);
  line += '"';
}

void append_number(std::string& line, std::string_view key, std::size_t value) {
  line += ", \"";
  line += key;
  line += "\": ";
  line += std::to_string(value);
}

std::string_view result_event(TestOutcome::Kind kind) {
  switch (kind) {
    case TestOutcome::Kind::Passed: return "ok";
    case TestOutcome::Kind::Ignored: return "ignored";
    default: return "failed";
  }
}

class JsonReport final : public ReportWriter {
 public:
  explicit JsonReport(Terminal& terminal) : terminal_(terminal) {}

  platform::Status discovery_start() override {
    return emit("{ \"type\": \"suite\", \"event\": \"discovery\" }");
  }

  platform::Status test_discovered(const TestEntry& entry, std::string_view kind_word) override {
    std::string line = "{ \"type\": \"";
    append_json_escaped(line, kind_word);
    line += "\", \"event\": \"discovered\"";
    append_string(line, "name", entry.name);
    line += ", \"ignore\": ";
    line += entry.ignore ? "true" : "false";
    append_string(line, "ignore_message", entry.ignore_message.value_or(""));
    append_string(line, "source_path", entry.source_path);
    append_number(line, "start_line", entry.start_line);
    append_number(line, "start_col", entry.start_col);
    append_number(line, "end_line", entry.end_line);
    append_number(line, "end_col", entry.end_col);
    return emit(line + " }");
  }

  platform::Status discovery_finish(const ListingCounts& counts) override {
    std::string line = "{ \"type\": \"suite\", \"event\": \"completed\"";
    append_number(line, "tests", counts.tests);
    append_number(line, "benchmarks", counts.benchmarks);
    append_number(line, "total", counts.tests + counts.benchmarks);
    append_number(line, "ignored", counts.ignored);
    return emit(line + " }");
  }

  platform::Status run_start(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    std::string line = "{ \"type\": \"suite\", \"event\": \"started\"";
    append_number(line, "test_count", test_count);
    if (shuffle_seed) {
      line += ", \"shuffle_seed\": ";
      line += std::to_string(*shuffle_seed);
    }
    return emit(line + " }");
  }

  platform::Status test_start(const TestEntry& entry) override { return test_event("started", entry); }

  platform::Status slow_test(const TestEntry& entry) override { return test_event("timeout", entry); }

  platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                               std::optional<std::chrono::nanoseconds> exec_time, std::string_view captured,
                               const RunTally& tally) override {
    std::string line = "{ \"type\": \"test\"";
    append_string(line, "name", entry.name);
    append_string(line, "event", result_event(outcome.kind));
    if (exec_time) {
      line += ", \"exec_time\": ";
      line += seconds_text(*exec_time);
    }
    if (!captured.empty() && (outcome.kind != TestOutcome::Kind::Passed || tally.show_output)) {
      append_string(line, "stdout", text::decode_lossy(captured));
    }
    switch (outcome.kind) {
      case TestOutcome::Kind::FailedWithMessage:
        append_string(line, "message", outcome.message);
        break;
      case TestOutcome::Kind::TimeLimitExceeded:
        line += ", \"reason\": \"time limit exceeded\"";
        break;
      case TestOutcome::Kind::Ignored:
        if (entry.ignore_message) append_string(line, "message", *entry.ignore_message);
        break;
      default:
        break;
    }
    return emit(line + " }");
  }

  platform::Result<bool> run_finish(RunTally& tally) override {
    const bool passed = tally.failed == 0;
    std::string line = "{ \"type\": \"suite\"";
    append_string(line, "event", passed ? "ok" : "failed");
    append_number(line, "passed", tally.passed);
    append_number(line, "failed", tally.failed);
    append_number(line, "ignored", tally.ignored);
    append_number(line, "measured", tally.measured);
    append_number(line, "filtered_out", tally.filtered_out);
    line += ", \"exec_time\": ";
    line += seconds_text(tally.run_time.value_or(std::chrono::nanoseconds::zero()));
    if (auto status = emit(line + " }"); !status) return status.error();
    return passed;
  }

 private:
  // "event" before "name" here, unlike the result line.
  platform::Status test_event(std::string_view event, const TestEntry& entry) {
    std::string line = "{ \"type\": \"test\"";
    append_string(line, "event", event);
    append_string(line, "name", entry.name);
    return emit(line + " }");
  }

  platform::Status emit(std::string line) {
    line += '\n';
    if (auto status = terminal_.write(line); !status) return status;
    return terminal_.flush();
  }

  Terminal& terminal_;
};

}  // namespace

std::unique_ptr<ReportWriter> make_json_writer(Terminal& terminal) { return std::make_unique<JsonReport>(terminal); }

}  // namespace runner
