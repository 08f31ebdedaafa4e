#pragma once
// The listing written through a given terminal; list_tests uses the
// terminal of standard output.

#include <span>

#include "platform/io_error.hpp"
#include "runner/core/options.hpp"
#include "runner/terminal/terminal.hpp"
#include "runner/core/test_entry.hpp"

namespace runner {
platform::Status write_listing(const RunOptions& options, std::span<const TestEntry> table, Terminal& out);
}  // namespace runner
