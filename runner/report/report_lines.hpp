#pragma once
// Lines that the pretty and the terse report share while tests run.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/errors/io_error.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

// "\nrunning 9 tests\n", with " (shuffle seed: N)" before the line end.
std::string running_line(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed);

// "test <name> ... ", or "test <name> - <mode> ... " for an entry with a mode,
// made in `out` (which keeps its storage from one line to the next).
std::string_view name_part(const TestEntry& entry, std::string& out);

// "test <name> has been running for over 60 seconds\n".
platform::Status write_slow_test(Terminal& terminal, const TestEntry& entry);

}  // namespace runner
