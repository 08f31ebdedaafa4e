#pragma once
// The system's half of replace_folder: the folder at `path` and the one at
// `staged` change places, with hold_temp_files() held by the caller, so
// that an interruption waits until both stand.

#include <filesystem>

#include "platform/errors/io_error.hpp"

namespace platform {
Status swap_folders(const std::filesystem::path& path, const std::filesystem::path& staged);
}  // namespace platform
