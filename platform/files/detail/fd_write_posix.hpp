#pragma once
// Whole writes to a POSIX file descriptor, shared by the files of this layer.

#include <string_view>

#include "platform/errors/io_error.hpp"

namespace platform {
// Writes every byte, resuming after interrupted or partial writes.
Status write_all_fd(int fd, std::string_view bytes);
}  // namespace platform
