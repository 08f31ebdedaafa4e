#pragma once
// The end of every program that run_captured and run_with_input started and
// that still runs, with everything it started in turn (descendants.hpp), for
// a process that is about to end.

namespace platform {

// Makes starting them cheap for the rest of the process's life (on Linux, the
// small process that forks their reapers). Once, at the run's start, while
// this process has one thread.
void prepare_program_starts() noexcept;

// The run starts no more programs of its own: what made starting them
// cheap is let go of now, so that its end overlaps what the run still
// writes (a program started later still starts, at a higher cost).
void finish_program_starts() noexcept;

// Kills them and reaps what this process adopted. Async-signal-safe: no
// lock, no allocation, so that a crash report may call it in its handler.
void kill_started_programs() noexcept;

// Ends them and keeps new ones from starting for the rest of the process's
// life: run_captured then waits at the start for good. For an interruption
// that is about to end the process.
void end_started_programs_for_good();

}  // namespace platform
