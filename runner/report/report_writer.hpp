#pragma once
// The interface every report format implements.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/errors/io_error.hpp"
#include "runner/core/events.hpp"
#include "runner/core/options.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/report/run_tally.hpp"

namespace runner {

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  virtual platform::Status run_start(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) = 0;
  virtual platform::Status test_start(const TestEntry& entry) = 0;
  virtual platform::Status slow_test(const TestEntry& entry) = 0;
  virtual platform::Status test_result(const TestEntry& entry, const TestOutcome& outcome,
                                       std::optional<std::chrono::nanoseconds> exec_time,
                                       std::string_view captured, const RunTally& tally) = 0;
  // Writes the closing sections and the summary; true when no test failed.
  virtual platform::Result<bool> run_finish(RunTally& tally) = 0;
};

// What the human-readable writers go by besides the terminal.
struct WriterSettings {
  bool colour = false;
  bool one_at_a_time = false;
  std::optional<TimingOptions> timing;
};

}  // namespace runner
