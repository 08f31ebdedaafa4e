#pragma once
// The pseudo-terminals of MSYS and Cygwin are named pipes; their names tell
// them from other pipes. Plain text, so it is tested on every platform.

#include <string_view>

namespace platform {
// Whether a pipe's file name (as the system gives it, with backslashes)
// names an MSYS or Cygwin pseudo-terminal: its last component begins with
// "msys-" or "cygwin-" and contains "-pty".
bool is_pty_pipe_name(std::string_view name);
}  // namespace platform
