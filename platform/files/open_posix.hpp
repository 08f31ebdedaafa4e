#pragma once
// open(2) as the POSIX halves of the platform call it (files, and the
// process part's scan of pipe holders).

#include <sys/types.h>

namespace platform {

// Opens `path` close-on-exec, retrying when a signal interrupts the call: a
// descriptor, or -1 with errno set.
int open_retrying(const char* path, int flags, mode_t mode = 0);

}  // namespace platform
