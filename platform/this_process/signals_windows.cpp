#include "platform/this_process/signals.hpp"

namespace platform {
// Windows reports a write to a closed pipe or past a limit as an error already.
void ignore_write_signals() {}
}  // namespace platform
