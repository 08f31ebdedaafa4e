#pragma once

namespace platform {
// Flushes the C and C++ standard streams, then ends the process at once,
// without running static destructors that threads still running may use.
[[noreturn]] void exit_process(int status);
}  // namespace platform
