#pragma once
// The process groups of programs started by `run_captured` that are still in
// flight, kept in a fixed table of lock-free atomics so that a signal handler
// (a crash report, an interruption) can end them without taking a lock or
// allocating.
//
// On POSIX every program that `run_captured` starts leads a process group of
// its own, which holds everything it starts in turn (a `bash -c` pipeline
// included), and a group is a process group id. A Windows build would hold job
// object handles in the same table.

#include <cstddef>
#include <cstdint>

namespace platform {

// A process group id (POSIX) or a job object handle (Windows); never 0.
using ProcessGroup = std::intptr_t;

// Groups tracked at once; a program started while the table is full runs
// untracked.
inline constexpr std::size_t kMaxProcessGroups = 4096;

// Records a group. False when the table is full. Thread-safe, lock-free.
bool track_process_group(ProcessGroup group) noexcept;

// Forgets a group (nothing when it is not tracked). Call it before the group's
// leader is reaped, so that its id cannot be reused while still recorded.
void untrack_process_group(ProcessGroup group) noexcept;

// Sends `signal` to one group: POSIX `kill(-group, signal)`; a Windows build
// terminates the job. Async-signal-safe; errors are ignored (the group may
// have ended).
void signal_process_group(ProcessGroup group, int signal) noexcept;

// signal_process_group for every tracked group. Async-signal-safe: no lock,
// no allocation; may run in a signal handler on any thread while other
// threads track and untrack groups.
void signal_process_groups(int signal) noexcept;

}  // namespace platform
