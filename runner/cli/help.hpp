#pragma once
#include <string_view>

#include "platform/io_error.hpp"

namespace runner {
// Writes the help text for the given program name to standard output.
platform::Status write_help(std::string_view program_name);
}  // namespace runner
