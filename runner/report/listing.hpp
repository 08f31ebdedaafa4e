#pragma once
// --list: the selected tests, plain or as JSON discovery lines, each also
// named in the log file.

#include <span>

#include "platform/errors/io_error.hpp"
#include "runner/core/options.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {
// The listing written through the given terminal.
platform::Status write_listing(const RunOptions& options, std::span<const TestEntry> table, Terminal& out);
// The same on standard output, never coloured.
platform::Status list_tests(const RunOptions& options, std::span<const TestEntry> table);
}  // namespace runner
