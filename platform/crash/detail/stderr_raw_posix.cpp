#include "platform/crash/detail/stderr_raw.hpp"

#include <unistd.h>

#include <cerrno>

namespace platform {

void write_stderr_raw(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    ssize_t n = ::write(STDERR_FILENO, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

}  // namespace platform
