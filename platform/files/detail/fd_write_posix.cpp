/*
 * Drops what each write accepted and repeats until nothing is left; a zero count becomes
 * WriteZero, as retrying it could loop forever.
 */
#include "platform/files/detail/fd_write_posix.hpp"

#include <unistd.h>

#include <cerrno>

namespace platform {
Status write_all_fd(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError::last_os_error();
    }
    if (n == 0) return IoError::from_kind(IoErrorKind::WriteZero);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}
}  // namespace platform
