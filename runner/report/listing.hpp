#pragma once
// --list: the selected tests, plain or as JSON discovery lines.

#include <span>

#include "platform/io_error.hpp"
#include "runner/core/options.hpp"
#include "runner/core/test_entry.hpp"

namespace runner {
platform::Status list_tests(const RunOptions& options, std::span<const TestEntry> table);
}  // namespace runner
