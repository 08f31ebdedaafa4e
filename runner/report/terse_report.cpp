/*
 * Prints one mark per passed or ignored test and a full line per failure, and closes long rows
 * with a running count. Results arrive through test_result and move two counters: one for the
 * whole run, and one for the current row, which progress_mark sets back to zero. run_start has to
 * come first, since it stores the total that the progress marks print. run_finish then writes the
 * closing sections, an ignore message where it applies, and the flaky tests.
 */
#include "runner/report/terse_report.hpp"

#include "base/try.hpp"
#include "runner/report/flaky_tests.hpp"
#include "runner/report/report_lines.hpp"
#include "runner/report/report_sections.hpp"
#include "runner/report/write_text.hpp"

namespace runner {
namespace {
using Kind = TestOutcome::Kind;
constexpr std::size_t kResultsPerLine = 87;

class TerseWriter final : public ReportWriter {
 public:
  TerseWriter(const WriterSettings& settings, Terminal& terminal) : settings_(settings), terminal_(terminal) {}

  platform::Status run_start(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    planned_total_ = test_count;
    return write_plain(terminal_, running_line(test_count, shuffle_seed));
  }

  platform::Status test_start(const TestEntry&) override { return {}; }

  platform::Status slow_test(const TestEntry& entry) override { return write_slow_test(terminal_, entry); }

  platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                               std::optional<std::chrono::nanoseconds>, std::string_view, const RunTally&) override {
    switch (outcome.kind) {
      case Kind::Passed: return short_result(Green, ".");
      case Kind::Ignored: return short_result(Yellow, "i");
      case Kind::Failed:
      case Kind::FailedWithMessage:
      case Kind::TimeLimitExceeded: return failure_line(entry);
    }
    return {};
  }

  platform::Result<bool> run_finish(RunTally& tally) override {
    JUX_TRY(write_closing(terminal_, settings_.colour, tally));
    // Applies only when the run planned a single test and that test was ignored with a message;
    // the line then follows the summary.
    if (planned_total_ == 1 && tally.ignores.size() == 1 && tally.ignores.front().entry.ignore_message) {
      const TestEntry& entry = tally.ignores.front().entry;
      std::string line = "test: " + std::string(entry.name) + ", ignore_message: " +
                         std::string(*entry.ignore_message) + "\n\n";
      JUX_TRY(write_plain(terminal_, line));
    }
    JUX_TRY(write_flaky_tests(terminal_, tally.flaky));
    return tally.failed == 0;
  }

 private:
  // The mark and a progress mark that follows it go out in one write.
  platform::Status short_result(unsigned colour, std::string_view mark) {
    JUX_TRY(put_coloured(terminal_, settings_.colour, colour, mark));
    ++results_written_;
    ++line_column_;
    // progress_mark resets the column, so the remainder here equals the column itself, and the
    // 87th mark closes the row. That path flushes through write_plain; a mark in a row not yet
    // full needs the flush below.
    if (line_column_ % (kResultsPerLine + 1) == kResultsPerLine) return progress_mark();
    return terminal_.flush();
  }

  // A failure stands on a line of its own.
  platform::Status failure_line(const TestEntry& entry) {
    // After three passes out of ten, the open row is closed as "... 3/10" before the failure is
    // counted. The count then becomes 4 and the column stays 0, so the next mark starts a new row.
    if (line_column_ != 0) {
      JUX_TRY(progress_mark());
    }
    ++results_written_;
    // The whole line in one write.
    JUX_TRY(terminal_.write(std::string(entry.name) + " --- "));
    JUX_TRY(put_coloured(terminal_, settings_.colour, Red, "FAILED"));
    return write_plain(terminal_, "\n");
  }

  platform::Status progress_mark() {
    line_column_ = 0;
    return write_plain(terminal_, " " + std::to_string(results_written_) + "/" + std::to_string(planned_total_) + "\n");
  }

  WriterSettings settings_;
  Terminal& terminal_;
  std::size_t results_written_ = 0;
  std::size_t line_column_ = 0;
  std::size_t planned_total_ = 0;
};
}  // namespace

std::unique_ptr<ReportWriter> make_terse_writer(const WriterSettings& settings, Terminal& terminal) {
  return std::make_unique<TerseWriter>(settings, terminal);
}

}  // namespace runner
