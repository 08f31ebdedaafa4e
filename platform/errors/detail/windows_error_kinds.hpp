#pragma once
// Which IoErrorKind a Windows error code sorts into. Kept as plain data so it
// builds and is tested on every platform; kind_of uses it on Windows.

#include <cstdint>
#include <span>

#include "platform/errors/io_error_kind.hpp"

namespace platform {

struct WindowsErrorKind {
  std::int32_t code;
  IoErrorKind kind;
};

// Sorted by code.
std::span<const WindowsErrorKind> windows_error_kinds();
// Uncategorized for a code the table does not name.
IoErrorKind windows_error_kind(std::int32_t code);

}  // namespace platform
