#pragma once
// Stacks for the threads that start_thread starts: mapped here with a guard
// page below, and kept for later threads once their thread has been joined.
// The C library would give a finished thread's stack back to the system page
// by page (a system call and fresh page faults for every thread) and look it
// up again for the next one.

#include <cstddef>

namespace platform {

struct ThreadStack {
  void* map = nullptr;        // guard page, then the stack
  std::size_t map_bytes = 0;
  void* low() const;           // the stack's lowest usable address
  std::size_t size() const;    // usable bytes
};

// A stack of `size` usable bytes (a whole number of pages), or an empty one
// when the memory cannot be had.
ThreadStack take_thread_stack(std::size_t size);

// Only for a stack that no thread runs on any more: its thread was joined
// or never started.
void give_back_thread_stack(ThreadStack stack);

}  // namespace platform
