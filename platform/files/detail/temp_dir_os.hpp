#pragma once
// What the temporary-directory facility asks of the OS.

#include <cstdint>
#include <filesystem>

#include "platform/errors/io_error.hpp"

namespace platform {
// Where the OS puts temporary files, perhaps relative.
std::filesystem::path os_temp_dir();
// Creates one new directory with default permissions; its parent must exist.
Status create_one_dir(const std::filesystem::path& path);
// Fills `seed` from the OS's random source; false when that fails.
bool os_random(std::uint64_t& seed);
}  // namespace platform
