/*
 * Picks the stream's file descriptor; the write_all overload for descriptors does the writing.
 */
#include "platform/console/output.hpp"

#include <unistd.h>

#include "platform/files/handle_io.hpp"

namespace platform {
Status write_all(Stream stream, std::string_view bytes) {
  return write_all(stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO, bytes);
}
}  // namespace platform
