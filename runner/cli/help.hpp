#pragma once
#include <string_view>

namespace runner {
// Writes the help text for the given program name to standard output.
void write_help(std::string_view program_name);
}  // namespace runner
