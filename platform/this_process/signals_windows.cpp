#include "platform/this_process/signals.hpp"

namespace platform {
// Windows reports a write to a closed pipe as an error already.
void ignore_broken_pipe() {}
}  // namespace platform
