#pragma once
// Ending the processes that hold a pipe open, wherever they are in the
// process tree (also those that left the process group or the session of
// the program they came from), and ending a read of a pipe that they may
// never let go of.

#include <span>

namespace platform {

// Kills (SIGKILL) every other process that has a descriptor of the pipes
// whose read ends are `read_ends`, each with the process group it leads. One
// look at /proc: what cannot be seen there (another user's process, when
// this one is not privileged) or starts during the look is not found.
void kill_pipe_holders(std::span<const int> read_ends) noexcept;

// Brings a read of `read_end`, in progress or to come, to end of file: the
// descriptor becomes an empty pipe without writers, and the old pipe, whose
// read end is closed by that, gets one byte to wake a read waiting on it.
// Any writer left then meets a closed pipe. The data not yet read is lost.
void end_reading(int read_end) noexcept;

}  // namespace platform
