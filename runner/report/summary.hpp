#pragma once
// The line that ends the human-readable report.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/errors/io_error.hpp"
#include "runner/report/run_tally.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

struct SummaryCounts {
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t filtered_out = 0;
  std::optional<std::chrono::nanoseconds> run_time;
};
// "9 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; finished in
// 2.37s", the counts of the summary line (the time when there is one).
std::string summary_counts(const SummaryCounts& counts);

// "\ntest result: ok. 9 passed; 0 failed; 0 ignored; 0 measured; 0 filtered
// out; finished in 2.37s\n\n" ("FAILED" when a test failed).
platform::Status write_summary(Terminal& terminal, bool colour, const RunTally& tally);

}  // namespace runner
