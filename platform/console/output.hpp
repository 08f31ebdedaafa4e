#pragma once
// Whole writes to the process's standard streams, below any C++ stream.

#include <string_view>

#include "platform/errors/io_error.hpp"

namespace platform {
enum class Stream { Out, Err };
// Writes every byte, resuming after interrupted or partial writes.
Status write_all(Stream stream, std::string_view bytes);
}  // namespace platform
