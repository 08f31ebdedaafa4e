/*
 * Makes one read or write on a descriptor, repeating it only when a signal stopped it before any
 * byte moved (EINTR). Short counts go back to the caller, and write_all loops over them.
 */
#include "platform/files/handle_io.hpp"

#include <unistd.h>

#include <cerrno>

namespace platform {

Result<std::size_t> read_some(NativeHandle h, std::span<char> into) {
  while (true) {
    const ssize_t n = ::read(h, into.data(), into.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return IoError::last_os_error();
  }
}

Result<std::size_t> write_some(NativeHandle h, std::string_view bytes) {
  while (true) {
    const ssize_t n = ::write(h, bytes.data(), bytes.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return IoError::last_os_error();
  }
}

}  // namespace platform
