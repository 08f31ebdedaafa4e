#pragma once
// Windows passes a child one command-line string; the child's C runtime
// splits it into arguments again. Plain text, so it is tested on every
// platform.

#include <span>
#include <string>
#include <string_view>

namespace platform {
// `program` then `args`, each quoted where needed so that the Microsoft C
// runtime's parsing gives every one back unchanged: blanks, tabs, quotes,
// backslashes before a quote or at the end of a quoted argument, and empty
// arguments. The program name is only quoted, never escaped: the runtime
// reads it up to the next quote, and a path holds no quote.
std::string windows_command_line(std::string_view program, std::span<const std::string> args);
}  // namespace platform
