#pragma once
// The --help text.

#include <string>
#include <string_view>

#include "platform/errors/io_error.hpp"

namespace runner {
// The whole help text for the given program name.
std::string help_text(std::string_view program_name);
// Writes it to standard output.
platform::Status write_help(std::string_view program_name);
}  // namespace runner
