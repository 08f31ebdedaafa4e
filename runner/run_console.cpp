#include "runner/run_console.hpp"

#include <chrono>
#include <optional>
#include <utility>

#include "base/try.hpp"
#include "platform/console/output.hpp"

#include "runner/execution/interruption.hpp"
#include "runner/report/feed_report.hpp"
#include "runner/report/junit_file.hpp"
#include "runner/report/log_file.hpp"
#include "runner/report/make_report_writer.hpp"
#include "runner/report/report_pair.hpp"
#include "runner/report/run_tally.hpp"
#include "runner/report/write_text.hpp"
#include "runner/terminal/color_in_effect.hpp"
#include "runner/terminal/make_terminal.hpp"

namespace runner {

base::Result<bool, RunFailure> run_console(const RunOptions& options, std::span<const TestEntry> table,
                                           const ExecutionSettings& settings, const EnvSnapshot& env,
                                           const RunHooks& hooks) {
  std::unique_ptr<Terminal> terminal = color_in_effect(options) ? make_terminal() : make_plain_terminal();
  WriterSettings writer_settings{color_in_effect(options), settings.threads == 1, options.timing};
  std::unique_ptr<ReportWriter> writer = make_report_writer(options, writer_settings, *terminal);

  auto log = open_log_file(options);
  if (!log) return RunFailure(log.error());
  // A JUnit file that cannot be written ends the run before its first line.
  if (options.junit_file) {
    JUX_TRY(check_junit_file(*options.junit_file));
    writer = report_pair(std::move(writer), make_junit_file_writer(options, settings.retries));
  }
  if (hooks.before_run) JUX_TRY(hooks.before_run(env));

  RunTally tally;
  tally.show_output = options.show_output;
  tally.log = log.value() ? &*log.value() : nullptr;

  const auto started = std::chrono::steady_clock::now();
  auto sink = [&](RunEvent event) {
    auto report = hold_report();
    if (const auto* start = std::get_if<RunStart>(&event)) note_tests_planned(start->test_count);
    const bool finished = std::holds_alternative<TestFinished>(event);
    platform::Status status = feed_report(std::move(event), *writer, tally);
    if (finished) note_test_finished();
    return status;
  };
  JUX_TRY(execute_run(options, table, sink, settings));
  tally.run_time = std::chrono::steady_clock::now() - started;

  const std::size_t reported = tally.passed + tally.failed + tally.ignored + kMeasuredBenchmarks;
  if (!options.fail_fast && reported != tally.total) {
    return RunFailure(RunnerStop("internal error: the run reported " + std::to_string(reported) + " of " +
                                 std::to_string(tally.total) + " tests"));
  }
  auto report = hold_report();
  auto passed = writer->run_finish(tally);
  JUX_TRY(passed);
  if (!hooks.after_run) return passed.value();
  const bool human = options.format == ReportFormat::Pretty || options.format == ReportFormat::Terse;
  const RunEndNote note = hooks.after_run(RunEnd{table.size(), tally.total, tally.filtered_out, tally.passed,
                                                  tally.failed, tally.ignored, human});
  if (!note.lines.empty()) {
    if (human) {
      JUX_TRY(write_plain(*terminal, note.lines));
    } else {
      JUX_TRY(platform::write_all(platform::Stream::Err, note.lines));
    }
  }
  return passed.value() && !note.fails_run;
}

}  // namespace runner
