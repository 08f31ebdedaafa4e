#pragma once
// The time limit of one captured run: waiting for a child and its output
// pipes up to a deadline, and ending the child's process group when it passes.

#include <sys/types.h>

#include <chrono>

#include "platform/errors/io_error.hpp"

namespace platform {

// Waits until the child `pid` (the leader of process group `pid`, not yet
// reaped) has exited and neither output pipe has a writer left, for at most
// `limit`. When the limit passes first, the group gets SIGTERM, then, after a
// short grace or as soon as all that has happened, SIGKILL; so does every
// other process that still holds an output pipe (one that left the group).
// The caller then stops reading the pipes, whoever may still hold them, so
// the run ends now. Returns whether the limit passed. The child
// is left for the caller to reap, which keeps the group id from being reused
// while it is signalled.
Result<bool> wait_within(pid_t pid, int out_read, int err_read, std::chrono::nanoseconds limit);

}  // namespace platform
