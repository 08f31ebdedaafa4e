#include "platform/files/open_posix.hpp"

#include <fcntl.h>

#include <cerrno>

namespace platform {

// O_CLOEXEC is added for every caller, so a program started by exec never inherits the descriptor.
int open_retrying(const char* path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode); while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace platform
