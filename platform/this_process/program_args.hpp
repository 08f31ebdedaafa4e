#pragma once
// The process's command-line arguments, program name first, as byte strings
// (POSIX: as given; Windows: the UTF-16 command line in WTF-8, which the
// narrow argv would have passed through the ANSI code page).

#include <string>
#include <vector>

namespace platform {
std::vector<std::string> program_args(int argc, char** argv);
}  // namespace platform
