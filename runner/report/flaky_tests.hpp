#pragma once
// The line after the summary that names the tests which passed only on a
// later try.

#include <string>
#include <vector>

#include "platform/errors/io_error.hpp"
#include "runner/terminal/terminal.hpp"

namespace runner {

// "2 flaky tests passed on a retry: a, b\n\n" with the names in byte order;
// nothing when `names` is empty.
platform::Status write_flaky_tests(Terminal& terminal, std::vector<std::string> names);

}  // namespace runner
