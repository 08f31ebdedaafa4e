/*
 * Writes the report with one line per test, coloured by result. A line has two halves, the name
 * part and the result, and settings_.one_at_a_time decides when the first goes out: in test_start
 * when tests run singly, otherwise in test_result together with the second. Exactly one of the two
 * must write it, so both check the same setting. run_finish adds the closing sections and gives
 * the verdict.
 */
#include "runner/report/pretty_report.hpp"

#include "base/try.hpp"
#include "runner/report/flaky_tests.hpp"
#include "runner/report/encode/seconds_text.hpp"
#include "runner/report/report_lines.hpp"
#include "runner/report/report_sections.hpp"
#include "runner/report/write_text.hpp"

namespace runner {
namespace {
using Kind = TestOutcome::Kind;

class PrettyWriter final : public ReportWriter {
 public:
  PrettyWriter(const WriterSettings& settings, Terminal& terminal) : settings_(settings), terminal_(terminal) {}

  platform::Status run_start(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
    return write_plain(terminal_, running_line(test_count, shuffle_seed));
  }

  // One at a time, the name shows before the test runs, so a hang is visible.
  platform::Status test_start(const TestEntry& entry) override {
    // With several tests running, names written at their start would run into each other's
    // results, so test_result writes the name then.
    if (!settings_.one_at_a_time) return {};
    // name_part returns a view into line_, valid until the next call refills that string.
    return write_plain(terminal_, name_part(entry, line_));
  }

  platform::Status slow_test(const TestEntry& entry) override { return write_slow_test(terminal_, entry); }

  // The rest of the line is known at once: its pieces go out in one write,
  // with the line end.
  platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                               std::optional<std::chrono::nanoseconds> exec_time, std::string_view,
                               const RunTally&) override {
    if (!settings_.one_at_a_time) {
      JUX_TRY(terminal_.write(name_part(entry, line_)));
    }
    JUX_TRY(put_result_word(entry, outcome));
    // Needs both the timing option and a measured time; put_time reads settings_.timing without
    // checking it again.
    if (settings_.timing && exec_time) {
      JUX_TRY(put_time(entry, *exec_time));
    }
    return write_plain(terminal_, "\n");
  }

  platform::Result<bool> run_finish(RunTally& tally) override {
    JUX_TRY(write_closing(terminal_, settings_.colour, tally));
    // Passed by value, so putting the names in order works on a copy and leaves the tally as it
    // was.
    JUX_TRY(write_flaky_tests(terminal_, tally.flaky));
    // Flaky tests do not fail the run: a test that passed on a retry is not held against the
    // verdict here.
    return tally.failed == 0;
  }

 private:
  platform::Status put_result_word(const TestEntry& entry, const TestOutcome& outcome) {
    switch (outcome.kind) {
      case Kind::Passed:
        // The result stays a green "ok" and the note follows in yellow: a pass on the second of
        // three tries reads "ok (flaky: passed on try 2 of 3)".
        if (outcome.flaky()) {
          JUX_TRY(coloured(Green, "ok"));
          return coloured(Yellow, " (flaky: passed on try " + std::to_string(outcome.try_number()) + " of " +
                                      std::to_string(outcome.tries_allowed) + ")");
        }
        return coloured(Green, "ok");
      case Kind::Failed:
      case Kind::FailedWithMessage: return coloured(Red, "FAILED");
      case Kind::TimeLimitExceeded: return coloured(Red, "FAILED (time limit exceeded)");
      case Kind::Ignored:
        // The entry's message, not the outcome's, gives the reason for ignoring.
        if (entry.ignore_message) return coloured(Yellow, "ignored, " + std::string(*entry.ignore_message));
        return coloured(Yellow, "ignored");
    }
    return {};
  }

  // Red from the critical time on, yellow from the warn time on.
  platform::Status put_time(const TestEntry& entry, std::chrono::nanoseconds exec_time) {
    const std::string text = " <" + seconds_text_fixed(exec_time, 3) + "s>";
    // The limits depend on the kind of test, so the same time can be coloured differently for a
    // unit and an integration test.
    const TimeLimits limits = limits_for(*settings_.timing, entry.kind);
    // The critical limit is tested first, since a time past it is normally past the warn limit
    // too. With limits of 500 ms and 1 s, 700 ms is yellow and exactly 1 s is red.
    if (exec_time >= limits.critical) return coloured(Red, text);
    if (exec_time >= limits.warn) return coloured(Yellow, text);
    return terminal_.write(text);
  }

  platform::Status coloured(unsigned colour, std::string_view text) {
    return put_coloured(terminal_, settings_.colour, colour, text);
  }

  // The settings are a copy, while the terminal is borrowed and must outlive the writer.
  WriterSettings settings_;
  Terminal& terminal_;
  std::string line_;  // the name part being written
};
}  // namespace

std::unique_ptr<ReportWriter> make_pretty_writer(const WriterSettings& settings, Terminal& terminal) {
  return std::make_unique<PrettyWriter>(settings, terminal);
}

}  // namespace runner
