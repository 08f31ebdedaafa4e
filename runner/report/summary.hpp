#pragma once
// The line that ends the human-readable report.

#include "platform/errors/io_error.hpp"
#include "runner/report/run_tally.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {
// "\ntest result: ok. 9 passed; 0 failed; 0 ignored; 0 measured; 0 filtered
// out; finished in 2.37s\n\n" ("FAILED" when a test failed).
platform::Status write_summary(Terminal& terminal, bool colour, const RunTally& tally);
}  // namespace runner
