/*
 * Writes a view in full to standard output or error by raw descriptor; what stdio has buffered is
 * not flushed first.
 */
#include "platform/output.hpp"

#include <cerrno>
#include <unistd.h>

namespace platform {
Status write_all(Stream stream, std::string_view bytes) {
  const int fd = stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      // No byte went out, so the same view is offered again.
      if (errno == EINTR) continue;
      return IoError::last_os_error();
    }
    if (n == 0) return IoError::from_kind(IoErrorKind::WriteZero);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}
}  // namespace platform
