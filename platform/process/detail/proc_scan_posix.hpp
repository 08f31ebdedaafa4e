#pragma once
// The processes of the system as /proc shows them, read without allocating,
// so that a signal handler may walk them too.

#include <sys/types.h>

namespace platform {

struct ProcessFacts {
  pid_t pid;
  pid_t parent;
  pid_t group;
};

// Calls `visit(facts, context)` for every process whose stat can be read.
// Async-signal-safe: system calls into fixed buffers only.
void for_each_process(void (*visit)(const ProcessFacts& facts, void* context), void* context) noexcept;

// Writes "/proc/<pid>/<leaf>" into `out` (at least 64 bytes), ending with
// a NUL; `leaf` is short. Async-signal-safe.
void proc_path(char* out, pid_t pid, const char* leaf) noexcept;

}  // namespace platform
