#pragma once
// The sections that close the pretty and the terse report.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/errors/io_error.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/report/run_tally.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

// A heading, the captured blocks in arrival order, the heading again and the
// names in byte order. A test tried more than once shows each try's output
// under "(try 2 of 3)". With `colour`, marked stretches of the output are
// highlighted.
platform::Status write_section(Terminal& terminal, bool colour, std::string_view heading,
                               const std::vector<TalliedTest>& tests);

// The successes (with --show-output), the failure sections and the summary.
platform::Status write_closing(Terminal& terminal, bool colour, const RunTally& tally);

}  // namespace runner
