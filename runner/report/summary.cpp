#include "runner/report/summary.hpp"

#include <string>

#include "runner/report/report_sections.hpp"

namespace runner {
platform::Status write_summary(Terminal& terminal, bool colour, const RunTally& tally) {
  if (auto status = write_plain(terminal, "\ntest result: "); !status) return status;
  const bool ok = tally.failed == 0;
  if (auto status = write_coloured(terminal, colour, ok ? Green : Red, ok ? "ok" : "FAILED"); !status) return status;
  std::string counts = ". " + std::to_string(tally.passed) + " passed; " + std::to_string(tally.failed) + " failed; " +
                       std::to_string(tally.ignored) + " ignored; " + std::to_string(tally.measured) + " measured; " +
                       std::to_string(tally.filtered_out) + " filtered out";
  if (tally.run_time) counts += "; finished in " + seconds_text_fixed(*tally.run_time, 2) + "s";
  return write_plain(terminal, counts + "\n\n");
}
}  // namespace runner
