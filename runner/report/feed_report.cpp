/*
 * Passes each run event to the overload for its type, which updates the tally, calls the report
 * writer, or does both. A finished test goes to the log, then the writer, then the tally.
 */
#include "runner/report/feed_report.hpp"

#include <utility>

#include "base/try.hpp"
#include "runner/report/log_file.hpp"

namespace runner {
namespace {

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
  // Takes a mutable reference, as the test is moved from at the end.
  platform::Status operator()(TestFinished& event) {
    FinishedTest& finished = event.test;
    if (tally.log != nullptr) JUX_TRY(tally.log->write_result(finished));
    JUX_TRY(writer.test_result(finished.entry, finished.outcome, finished.exec_time, finished.captured, tally));
    // Comes last: the log and writer read the test before it is moved away, and the writer sees
    // the tally without it.
    tally_result(tally, std::move(finished));
    return {};
  }
};

}  // namespace

platform::Status feed_report(RunEvent event, ReportWriter& writer, RunTally& tally) {
  return std::visit(Feed{writer, tally}, event);
}

}  // namespace runner
