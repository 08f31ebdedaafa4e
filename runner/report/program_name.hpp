#pragma once
// The name that the file reports give the suite.

#include <string>

namespace runner {
// The executable's name without folder or extension ("golden_jux"), or
// "test" when it cannot be had.
std::string program_name();
}  // namespace runner
