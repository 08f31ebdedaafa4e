#pragma once
// Whole writes to a Windows handle.

#include <string_view>

#include "platform/errors/io_error.hpp"
#include "platform/windows_api.hpp"

namespace platform {

// Writes every byte, resuming after partial writes.
Status write_all_handle(HANDLE handle, std::string_view bytes);

}  // namespace platform
