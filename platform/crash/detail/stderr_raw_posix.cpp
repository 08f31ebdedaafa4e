/*
 * Hands the bytes to write_all_fd on descriptor 2 and drops its result.
 */
#include "platform/crash/detail/stderr_raw.hpp"

#include <unistd.h>

#include "platform/files/detail/fd_write_posix.hpp"

namespace platform {

void write_stderr_raw(std::string_view bytes) noexcept { (void)write_all_fd(STDERR_FILENO, bytes); }

}  // namespace platform
