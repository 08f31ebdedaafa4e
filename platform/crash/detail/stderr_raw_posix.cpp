/*
 * Hands the bytes to write_all on the standard error descriptor, dropping its result.
 */
#include "platform/crash/detail/stderr_raw.hpp"

#include <unistd.h>

#include "platform/files/handle_io.hpp"

namespace platform {

void write_stderr_raw(std::string_view bytes) noexcept { (void)write_all(STDERR_FILENO, bytes); }

}  // namespace platform
