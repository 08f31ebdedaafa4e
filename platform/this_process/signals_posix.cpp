/*
 * Ignores SIGPIPE process-wide; an ignored signal stays ignored across exec.
 */
#include "platform/this_process/signals.hpp"

#include <signal.h>

namespace platform {
void ignore_broken_pipe() { ::signal(SIGPIPE, SIG_IGN); }
}  // namespace platform
