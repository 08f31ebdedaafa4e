#pragma once
// Pieces that the pretty and the terse report share.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io_error.hpp"
#include "runner/report/report_writer.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

// Every write is flushed at once, so each piece reaches the console at once.
platform::Status write_plain(Terminal& terminal, std::string_view text);
// In the colour only when colours are on.
platform::Status write_coloured(Terminal& terminal, bool colour, unsigned colour_code, std::string_view text);
// The same without the flush, for the pieces of a line that is known whole:
// they reach the console together with the line end that follows them (a
// console back end still flushes before it changes the colours).
platform::Status put_coloured(Terminal& terminal, bool colour, unsigned colour_code, std::string_view text);

// Seconds to the given number of decimals, rounded to the nearest: "0.512".
std::string seconds_text_fixed(std::chrono::nanoseconds duration, int decimals);

// "\nrunning 9 tests\n", with " (shuffle seed: N)" before the line end.
std::string running_line(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed);

// "test <name> ... ", or "test <name> - <mode> ... " for an entry with a mode,
// made in `out` (which keeps its storage from one line to the next).
std::string_view name_part(const TestEntry& entry, std::string& out);

platform::Status write_slow_test(Terminal& terminal, const TestEntry& entry);

// A heading, the captured blocks in arrival order, the heading again and the
// names in byte order.
platform::Status write_section(Terminal& terminal, std::string_view heading,
                               const std::vector<std::pair<TestEntry, std::string>>& tests);

// The successes (with --show-output), the failure sections and the summary.
platform::Status write_closing(Terminal& terminal, bool colour, const RunTally& tally);

}  // namespace runner
