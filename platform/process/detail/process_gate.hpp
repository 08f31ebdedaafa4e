#pragma once
// The gate that programs pass through to start, so that an interruption can
// stop new ones for good while it ends those already running.

#include <mutex>
#include <shared_mutex>

namespace platform {

// Held by run_captured from just before a program starts until its process
// group is tracked (process_groups.hpp); many at once.
std::shared_lock<std::shared_mutex> hold_process_start();

// Waits for the programs being started to be tracked, then keeps every new
// one from starting for the rest of the process's life: run_captured waits
// at the gate for good. For an interruption that is about to end the process.
void close_process_start();

}  // namespace platform
