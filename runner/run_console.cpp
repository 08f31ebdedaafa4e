/*
 * Carries one console run from its options to its verdict. Report writers are chained (console,
 * then JUnit file, then HTML page), and a sink feeds them each run event together with the tally.
 * The checks and the suite's first step come before execute_run, so their errors stop the run
 * before a test starts. Afterwards come the summary, the suite's last step and the page, in that
 * order, since each uses what the one before it left.
 */
#include "runner/run_console.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "base/try.hpp"
#include "platform/console/output.hpp"

#include "runner/execution/interruption.hpp"
#include "runner/report/feed_report.hpp"
#include "runner/report/html_report.hpp"
#include "runner/report/junit_file.hpp"
#include "runner/report/log_file.hpp"
#include "runner/report/make_report_writer.hpp"
#include "runner/report/report_pair.hpp"
#include "runner/report/run_tally.hpp"
#include "runner/report/write_text.hpp"
#include "runner/terminal/color_in_effect.hpp"
#include "runner/terminal/make_terminal.hpp"
#include "text/debug_form.hpp"

namespace runner {
namespace {

// The HTML page of the run, when one is asked for; an interruption writes
// it while the run's state is alive.
class HtmlPage {
 public:
  static base::Result<std::unique_ptr<HtmlPage>, RunFailure> make(const RunOptions& options) {
    // A null page counts as success: callers test the pointer to learn whether a page was asked
    // for.
    if (!options.html_report) return std::unique_ptr<HtmlPage>();
    JUX_TRY(check_html_report(*options.html_report));
    return std::unique_ptr<HtmlPage>(new HtmlPage(*options.html_report, options));
  }
  // The handler set in the constructor holds `this`, so the object must stay at one address.
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;
  // Replaces the handler before report_ is destroyed, as it would otherwise point into a dead
  // page.
  ~HtmlPage() { set_interrupted_report({}); }

  HtmlReport& report() { return report_; }
  // "HTML report: PATH\n\n", after the summary or on standard error.
  std::string named() const { return "HTML report: " + text::display_path(report_.path()) + "\n\n"; }

 private:
  HtmlPage(const std::filesystem::path& path, const RunOptions& options) : report_(path, options) {
    // Gives an empty string when the page could not be written, so that no path is named for it.
    set_interrupted_report([this](std::size_t planned, std::size_t finished) {
      return report_.write_interrupted(planned, finished) ? named() : std::string();
    });
  }

  HtmlReport report_;
};

}  // namespace

base::Result<bool, RunFailure> run_console(const RunOptions& options, std::span<const TestEntry> table,
                                           const ExecutionSettings& settings, const EnvSnapshot& env,
                                           const RunHooks& hooks) {
  std::unique_ptr<Terminal> terminal = color_in_effect(options) ? make_terminal() : make_plain_terminal();
  WriterSettings writer_settings{color_in_effect(options), settings.threads == 1, options.timing};
  std::unique_ptr<ReportWriter> writer = make_report_writer(options, writer_settings, *terminal);

  auto log = open_log_file(options);
  if (!log) return RunFailure(log.error());
  // A JUnit file or a page that cannot be written ends the run before its first line.
  if (options.junit_file) {
    JUX_TRY(check_junit_file(*options.junit_file));
    // The writers so far go in as `first`, so the console's verdict remains the one that
    // run_finish returns.
    writer = report_pair(std::move(writer), make_junit_file_writer(options, settings.retries));
  }
  auto made_page = HtmlPage::make(options);
  JUX_TRY(made_page);
  const std::unique_ptr<HtmlPage> page = std::move(made_page).value();
  if (page) writer = report_pair(std::move(writer), page->report().collector());
  if (hooks.before_run) JUX_TRY(hooks.before_run(env));
  if (page && hooks.facts) page->report().set_facts(hooks.facts());

  RunTally tally;
  tally.show_output = options.show_output;
  // Borrowed from `log`, which lives in this scope as long as the tally does.
  tally.log = log.value() ? &*log.value() : nullptr;

  ExecutionSettings execution = settings;
  execution.keep_attachments = page != nullptr;
  const auto started = std::chrono::steady_clock::now();
  auto sink = [&](RunEvent event) {
    auto report = hold_report();
    if (const auto* start = std::get_if<RunStart>(&event)) note_tests_planned(start->test_count);
    if (const auto* filtered = std::get_if<FilteredCount>(&event); filtered && page) {
      page->report().note_filtered_out(filtered->count);
    }
    // Asked before the event is moved away; the test is noted as finished only after feed_report
    // has handled it.
    const bool finished = std::holds_alternative<TestFinished>(event);
    platform::Status status = feed_report(std::move(event), *writer, tally);
    if (finished) note_test_finished();
    return status;
  };
  JUX_TRY(execute_run(options, table, sink, execution));
  tally.run_time = std::chrono::steady_clock::now() - started;

  // Each finished test adds to one of these counts, so 7 passed, 1 failed and 1 ignored match a
  // total of 9. With --fail-fast a smaller sum is accepted, as the run may stop early.
  const std::size_t reported = tally.passed + tally.failed + tally.ignored + kMeasuredBenchmarks;
  if (!options.fail_fast && reported != tally.total) {
    return RunFailure(RunnerStop("internal error: the run reported " + std::to_string(reported) + " of " +
                                 std::to_string(tally.total) + " tests"));
  }
  auto report = hold_report();
  auto passed = writer->run_finish(tally);
  // Returns only on an error; failed tests give a value of false, and the steps below still run.
  JUX_TRY(passed);
  const bool human = options.format == ReportFormat::Pretty || options.format == ReportFormat::Terse;
  // After the summary of a human report; on standard error beside any other,
  // which then stays the report alone.
  auto write_after_summary = [&](const std::string& lines) -> platform::Status {
    if (lines.empty()) return {};
    if (human) return write_plain(*terminal, lines);
    return platform::write_all(platform::Stream::Err, lines);
  };
  RunEndNote note;
  if (hooks.after_run) {
    note = hooks.after_run(RunEnd{table.size(), tally.total, tally.filtered_out, tally.passed, tally.failed,
                                  tally.ignored, human});
    JUX_TRY(write_after_summary(note.lines));
  }
  if (page) {
    // Written after the suite's last step because the page takes in its lines, and named only once
    // the write has succeeded.
    JUX_TRY(page->report().write(tally, note.lines));
    JUX_TRY(write_after_summary(page->named()));
  }
  return passed.value() && !note.fails_run;
}

}  // namespace runner
