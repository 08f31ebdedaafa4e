#pragma once
// A run made from fuzz input, fed to a report writer, with everything the
// writer printed. Input: one flag byte (bit 0: output of passed tests
// shown), then per test four pieces separated by NUL bytes: a control piece
// (byte 0: outcome, kind and whether it has a time and an ignore message;
// bytes 1-8: its time in nanoseconds), the name, the message, the captured
// output.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "runner/report/report_writer.hpp"
#include "runner/terminal/terminal.hpp"

namespace fuzz {

struct FuzzTest {
  std::string name;
  std::string ignore_message;
  runner::TestEntry entry;
  runner::TestOutcome outcome;
  std::optional<std::chrono::nanoseconds> exec_time;
  std::string captured;
};

struct FuzzRun {
  bool show_output = false;
  std::deque<FuzzTest> tests;  // entries point into their own names
  std::string printed;
};

class StringTerminal final : public runner::Terminal {
 public:
  explicit StringTerminal(std::string& out) : out_(out) {}
  platform::Status write(std::string_view bytes) override {
    out_ += bytes;
    return {};
  }
  platform::Status flush() override { return {}; }
  platform::Status set_foreground(unsigned) override { return {}; }
  platform::Status reset_colours() override { return {}; }

 private:
  std::string& out_;
};

inline FuzzRun make_run(std::string_view bytes) {
  FuzzRun run;
  if (bytes.empty()) return run;
  run.show_output = bytes[0] & 1;
  const auto all = pieces(bytes.substr(1), 4 * 16);
  for (std::size_t i = 0; i + 4 <= all.size(); i += 4) {
    const std::string& control = all[i];
    const unsigned c = control.empty() ? 0 : static_cast<unsigned char>(control[0]);
    FuzzTest& t = run.tests.emplace_back();
    t.name = all[i + 1];
    t.ignore_message = all[i + 2];
    t.captured = all[i + 3];
    t.outcome.kind = static_cast<runner::TestOutcome::Kind>(c % 5);
    t.outcome.message = all[i + 2];
    t.entry.name = t.name;
    t.entry.kind = static_cast<runner::TestKind>((c / 5) % 4);
    if (c & 0x40) t.entry.ignore_message = t.ignore_message;
    if (c & 0x80) {
      std::int64_t ns = 0;
      if (control.size() > 1) std::memcpy(&ns, control.data() + 1, std::min(sizeof ns, control.size() - 1));
      t.exec_time = std::chrono::nanoseconds(ns < 0 ? -(ns + 1) : ns);
    }
  }
  return run;
}

// Feeds the run to the writer as the runner does; the printed text is in
// run.printed.
inline void report(FuzzRun& run, runner::ReportWriter& writer) {
  runner::RunTally tally;
  tally.show_output = run.show_output;
  tally.total = run.tests.size();
  FUZZ_CHECK(writer.run_start(run.tests.size(), std::nullopt).ok(), "run_start");
  for (const auto& t : run.tests) {
    FUZZ_CHECK(writer.test_start(t.entry).ok(), "test_start");
    runner::tally_result(tally, {0, t.entry, t.outcome, t.exec_time, t.captured});
    FUZZ_CHECK(writer.test_result(t.entry, t.outcome, t.exec_time, t.captured, tally).ok(), "test_result");
  }
  tally.run_time = std::chrono::nanoseconds(1'500'000'000);
  const auto finished = writer.run_finish(tally);
  FUZZ_CHECK(finished.ok() && finished.value() == (tally.failed == 0), "run_finish");
}

// The run that `bytes` make, reported by the writer that `make_writer`
// makes over a terminal that keeps what it prints in the run's `printed`.
template <class MakeWriter>
FuzzRun reported_run(std::string_view bytes, MakeWriter make_writer) {
  FuzzRun run = make_run(bytes);
  StringTerminal terminal(run.printed);
  report(run, *make_writer(terminal));
  return run;
}

}  // namespace fuzz
