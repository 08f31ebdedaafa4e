#pragma once
// The process that forks each tool run's reaper (reaper_posix.hpp) on Linux.
//
// A reaper forked from this process copies its whole address space, and
// every page either side writes afterwards is copied once more: about a
// hundred page faults and a millisecond of processor time per tool run for
// a harness that holds its workers' stacks and capture buffers. So the
// reapers are forked instead from a small process of their own, itself
// forked once, when the run starts and before any thread does: it holds
// nothing but the socket that requests come over, and keeps two reapers
// forked ahead (two at first, then one more whenever none is left
// waiting), each waiting on that socket for a request of its own, so
// that no fork stands between a run's request and its tool's start (the
// factory forks the next one meanwhile). A request carries the tool's
// program, arguments, environment and working folder, and the descriptors
// of the tool's standard streams and of the run's end of the channel to its
// reaper; what the reaper says reaches the run over that channel as before.
//
// The reapers are not this process's children then: the run lets go of one
// by shutting its side of the channel and reading to its end, which comes
// when the reaper has ended all it kept and exited.

#include <sys/types.h>

#include <optional>

#include "platform/errors/io_error.hpp"
#include "platform/process/detail/reaper_posix.hpp"

namespace platform {

// What the factory's reaper starts: strings without a NUL inside, the
// streams -1 when missing, the working folder "" for this one's.
struct ToolImage {
  const char* program;
  char* const* argv;
  char* const* envp;
  const char* working_dir;
  int in, out, err;
};

// Forks the factory. Once, while this process has one thread; without it
// (never started, or gone) reapers are forked from this process.
void start_reaper_factory() noexcept;

// Lets go of the factory and its idle reapers, which end in their own time
// (later tool runs fork their reapers themselves). Async-signal-safe.
void let_go_of_reaper_factory() noexcept;

// Lets go of the factory and its idle reapers and reaps it, once they have
// ended (the reapers of tool runs live on, each held by its channel).
// Async-signal-safe; later tool runs fork their reapers themselves.
void end_reaper_factory() noexcept;

// A reaper from the factory, which starts the tool and says so first of
// all; none when there is no factory or the request does not fit in one
// message, and the run forks its reaper itself.
std::optional<Result<Reaper>> reaper_from_factory(const ToolImage& image);

}  // namespace platform
