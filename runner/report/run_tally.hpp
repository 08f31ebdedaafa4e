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

struct RunTally {
  std::size_t total = 0;
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t filtered_out = 0;
  std::optional<std::chrono::nanoseconds> run_time;
  std::vector<std::pair<TestEntry, std::string>> successes;
  std::vector<std::pair<TestEntry, std::string>> failures;
  std::vector<std::pair<TestEntry, std::string>> ignores;
  std::vector<std::pair<TestEntry, std::string>> time_failures;
  LogFile* log = nullptr;
  bool show_output = false;
  // Golden files written by a blessing run, named after the summary.
  std::vector<std::string> blessed;
};

// Counts a finished test and keeps it, its captured output moved, in the
// list its outcome belongs to.
void tally_result(RunTally& tally, FinishedTest&& finished);

}  // namespace runner
