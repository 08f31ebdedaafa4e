#pragma once
// The interface every report format implements, and the run's tally.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io_error.hpp"
#include "runner/core/events.hpp"
#include "runner/core/options.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

class LogFile;  // runner/report/log_file.hpp

struct ListingCounts {
  std::size_t tests = 0;
  std::size_t benchmarks = 0;
  std::size_t ignored = 0;
};

struct RunTally {
  std::size_t total = 0;
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t measured = 0;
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

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  virtual platform::Status discovery_start() = 0;
  virtual platform::Status test_discovered(const TestEntry& entry, std::string_view kind_word) = 0;
  virtual platform::Status discovery_finish(const ListingCounts& counts) = 0;
  virtual platform::Status run_start(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) = 0;
  virtual platform::Status test_start(const TestEntry& entry) = 0;
  virtual platform::Status slow_test(const TestEntry& entry) = 0;
  virtual platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                                       std::optional<std::chrono::nanoseconds> exec_time,
                                       std::string_view captured, const RunTally& tally) = 0;
  // Writes the closing sections and the summary; true when no test failed.
  virtual platform::Result<bool> run_finish(RunTally& tally) = 0;
};

struct WriterSettings {
  bool colour = false;
  bool one_at_a_time = false;
  std::optional<TimingOptions> timing;
};

// Pretty, terse, JSON or JUnit by options.format, all writing to `terminal`.
std::unique_ptr<ReportWriter> make_report_writer(const RunOptions& options, const WriterSettings& settings,
                                                 Terminal& terminal);

}  // namespace runner
