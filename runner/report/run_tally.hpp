#pragma once
// The counts and result lists of a run, kept as its results arrive.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runner/core/events.hpp"
#include "runner/core/test_entry.hpp"

namespace runner {

class LogFile;  // runner/report/log_file.hpp

// The reports' "measured" count: benchmarks are never measured (with
// --bench they are selected but not run), so it stays at zero.
inline constexpr std::size_t kMeasuredBenchmarks = 0;

// One finished test in a section of the closing report.
struct TalliedOutput {
  std::string text;
  TextMarks marks;  // within `text`
};

struct TalliedTest {
  TestEntry entry;
  TalliedOutput captured;
  // Each earlier failed try's output, when failing tests are tried again.
  std::vector<TalliedOutput> earlier_tries;
};

struct RunTally {
  std::size_t total = 0;
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t filtered_out = 0;
  std::optional<std::chrono::nanoseconds> run_time;
  std::vector<TalliedTest> successes;
  std::vector<TalliedTest> failures;
  std::vector<TalliedTest> ignores;
  std::vector<TalliedTest> time_failures;
  // Tests that passed only on a later try, named after the summary.
  std::vector<std::string> flaky;
  LogFile* log = nullptr;
  bool show_output = false;
};

// Counts a finished test and keeps it, its captured output moved, in the
// list its outcome belongs to.
void tally_result(RunTally& tally, FinishedTest&& finished);

}  // namespace runner
