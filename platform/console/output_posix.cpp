/*
 * Picks the descriptor for the stream and leaves the writing and its result to write_all_fd.
 */
#include "platform/console/output.hpp"

#include <unistd.h>

#include "platform/files/detail/fd_write_posix.hpp"

namespace platform {
Status write_all(Stream stream, std::string_view bytes) {
  return write_all_fd(stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO, bytes);
}
}  // namespace platform
