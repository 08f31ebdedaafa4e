#pragma once
// open(2) as the POSIX files of this layer call it.

#include <sys/types.h>

namespace platform {

// Opens `path` close-on-exec, retrying when a signal interrupts the call: a
// descriptor, or -1 with errno set.
int open_retrying(const char* path, int flags, mode_t mode = 0);

}  // namespace platform
