#pragma once
// Ending the processes that hold a pipe open, wherever they are in the
// process tree (also those that left the process group or the session of
// the program they came from), and waking a read of a pipe that they may
// never let go of.

#include <span>

namespace platform {

// Kills (SIGKILL) every other process that has a descriptor of the pipes
// whose read ends are `read_ends`, each with the process group it leads. One
// look at /proc: what cannot be seen there (another user's process, when
// this one is not privileged) or starts during the look is not found.
void kill_pipe_holders(std::span<const int> read_ends) noexcept;

// Writes one byte into the pipe whose read end is `read_end`, through a
// descriptor of its own that never blocks, so that a read waiting on it for
// data returns. The descriptor `read_end` itself is left alone: another
// thread may be reading it.
void wake_reader(int read_end) noexcept;

}  // namespace platform
