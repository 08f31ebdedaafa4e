#pragma once
// Standard error for a fault handler: no allocation, no lock, no C++ stream.

#include <string_view>

namespace platform {

// Writes to standard error, resuming after partial writes; errors are
// ignored, as there is nowhere else to say anything. Async-signal-safe.
void write_stderr_raw(std::string_view bytes) noexcept;

}  // namespace platform
