/*
 * Builds the closing result line in two layers: summary_counts makes the bare text of the counts,
 * and write_summary puts the coloured verdict before it and the line end after it.
 */
#include "runner/report/summary.hpp"

#include <string>

#include "base/try.hpp"
#include "runner/report/encode/seconds_text.hpp"
#include "runner/report/write_text.hpp"

namespace runner {
std::string summary_counts(const SummaryCounts& counts) {
  std::string text = std::to_string(counts.passed) + " passed; " + std::to_string(counts.failed) + " failed; " +
                     std::to_string(counts.ignored) + " ignored; " + std::to_string(kMeasuredBenchmarks) +
                     " measured; " + std::to_string(counts.filtered_out) + " filtered out";
  if (counts.run_time) text += "; finished in " + seconds_text_fixed(*counts.run_time, 2) + "s";
  return text;
}

platform::Status write_summary(Terminal& terminal, bool colour, const RunTally& tally) {
  JUX_TRY(write_plain(terminal, "\ntest result: "));
  // Ignored tests don't count against the run: 0 passed, 0 failed and 5 ignored still gives "ok".
  // Tests over their time limit do, as tally_result adds them to `failed`.
  const bool ok = tally.failed == 0;
  JUX_TRY(write_coloured(terminal, colour, ok ? Green : Red, ok ? "ok" : "FAILED"));
  const SummaryCounts counts{tally.passed, tally.failed, tally.ignored, tally.filtered_out, tally.run_time};
  return write_plain(terminal, ". " + summary_counts(counts) + "\n\n");
}
}  // namespace runner
