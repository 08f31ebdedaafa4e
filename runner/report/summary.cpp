/*
 * Writes the closing result line in three flushed pieces, so that only the verdict word in the
 * middle is coloured.
 */
#include "runner/report/summary.hpp"

#include <string>

#include "base/try.hpp"
#include "runner/report/encode/seconds_text.hpp"
#include "runner/report/write_text.hpp"

namespace runner {
platform::Status write_summary(Terminal& terminal, bool colour, const RunTally& tally) {
  JUX_TRY(write_plain(terminal, "\ntest result: "));
  const bool ok = tally.failed == 0;
  JUX_TRY(write_coloured(terminal, colour, ok ? Green : Red, ok ? "ok" : "FAILED"));
  std::string counts = ". " + std::to_string(tally.passed) + " passed; " + std::to_string(tally.failed) + " failed; " +
                       std::to_string(tally.ignored) + " ignored; " + std::to_string(kMeasuredBenchmarks) +
                       " measured; " + std::to_string(tally.filtered_out) + " filtered out";
  // The caller has to store run_time before the summary is written; without it the line ends after
  // the filtered count.
  if (tally.run_time) counts += "; finished in " + seconds_text_fixed(*tally.run_time, 2) + "s";
  return write_plain(terminal, counts + "\n\n");
}
}  // namespace runner
