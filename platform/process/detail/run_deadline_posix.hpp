#pragma once
// The time limit of one run: waiting for a child up to a deadline, and
// ending its process group and whatever holds its pipes when it passes.

#include <sys/types.h>

#include <chrono>
#include <span>

#include "platform/errors/io_error.hpp"
#include "platform/handle.hpp"

namespace platform {

// A descriptor that becomes readable when the child `pid` exits.
Result<Handle> open_pidfd(pid_t pid);

// Whether the child behind `pidfd` exits by `deadline` (false also when it
// cannot be waited for). The child is left for the caller to reap.
bool exits_by(int pidfd, std::chrono::steady_clock::time_point deadline);

// Ends a run at its limit: its process group `pid` gets SIGTERM, then,
// after a short grace or as soon as the child has exited and no output pipe
// has a writer left, SIGKILL; so does every other process that still holds
// an output pipe (one that left the group). `pidfd` may be -1: no grace.
// The caller then stops reading the pipes, whoever may still hold them, and
// reaps the child, which keeps the group id from being reused meanwhile.
void end_at_limit(pid_t pid, int pidfd, std::span<const int> read_ends) noexcept;

}  // namespace platform
