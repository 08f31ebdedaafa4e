/*
 * Picks the writer for the chosen format and turns the run's events into calls on it. feed_report
 * visits one event at a time with a Feed made for that call, so what lasts between events is in
 * the writer and the tally. Feed stores the filtered and planned counts, passes starts, slow tests
 * and results to the writer, and files each result in the tally.
 */
#include "runner/report/report_writer.hpp"

#include "runner/report/feed_report.hpp"
#include "runner/report/json_report.hpp"
#include "runner/report/junit_report.hpp"
#include "runner/report/log_file.hpp"
#include "runner/report/pretty_report.hpp"
#include "runner/report/terse_report.hpp"

namespace runner {

// The terse writer keeps a reference to `terminal`, so the terminal has to outlive the returned
// writer.
std::unique_ptr<ReportWriter> make_report_writer(const RunOptions& options, const WriterSettings& settings,
                                                 Terminal& terminal) {
  switch (options.format) {
    case ReportFormat::Pretty: return make_pretty_writer(settings, terminal);
    case ReportFormat::Terse: return make_terse_writer(settings, terminal);
    case ReportFormat::Json: return make_json_writer(terminal);
    case ReportFormat::Junit: return make_junit_writer(terminal);
  }
  return make_pretty_writer(settings, terminal);
}

namespace {
void tally_result(RunTally& tally, const FinishedTest& finished) {
  using Kind = TestOutcome::Kind;
  switch (finished.outcome.kind) {
    case Kind::Passed:
      ++tally.passed;
      // Read only by the successes section: not kept when it is not shown.
      if (tally.show_output) tally.successes.emplace_back(finished.entry, finished.captured);
      break;
    case Kind::Failed:
      ++tally.failed;
      tally.failures.emplace_back(finished.entry, finished.captured);
      break;
    case Kind::FailedWithMessage:
      ++tally.failed;
      // Captured "x\n" with the message "boom" is kept as "x\nnote: boom"; no line break is added
      // between the two.
      tally.failures.emplace_back(finished.entry, finished.captured + "note: " + finished.outcome.message);
      break;
    case Kind::Ignored:
      ++tally.ignored;
      tally.ignores.emplace_back(finished.entry, finished.captured);
      break;
    case Kind::TimeLimitExceeded:
      // Counts as failed but has its own list: two plain failures and one such test give failed 3,
      // two failures and one time failure.
      ++tally.failed;
      tally.time_failures.emplace_back(finished.entry, finished.captured);
      break;
  }
}

struct Feed {
  ReportWriter& writer;
  RunTally& tally;

  platform::Status operator()(const FilteredCount& event) {
    tally.filtered_out = event.count;
    return {};
  }
  platform::Status operator()(const RunStart& event) {
    tally.total = event.test_count;
    return writer.run_start(event.test_count, event.shuffle_seed);
  }
  platform::Status operator()(const TestStarted& event) { return writer.test_start(event.entry); }
  platform::Status operator()(const SlowTest& event) { return writer.slow_test(event.entry); }
  platform::Status operator()(const TestFinished& event) {
    const FinishedTest& finished = event.test;
    if (tally.log != nullptr) {
      if (auto status = tally.log->write_result(finished); !status) return status;
    }
    // The writer runs before the result is counted, so the tally it sees covers only earlier
    // results: at the third, passed + failed + ignored is 2. An error from the log or the writer
    // returns first and leaves the test uncounted.
    if (auto status = writer.test_result(finished.entry, finished.outcome, finished.exec_time, finished.captured, tally);
        !status) {
      return status;
    }
    tally_result(tally, finished);
    return {};
  }
};
}  // namespace

platform::Status feed_report(const RunEvent& event, ReportWriter& writer, RunTally& tally) {
  return std::visit(Feed{writer, tally}, event);
}

}  // namespace runner
