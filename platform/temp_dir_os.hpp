#pragma once
// What the temporary-directory facility asks of the OS.

#include <cstdint>
#include <filesystem>

#include "platform/io_error.hpp"

namespace platform {
// Creates one new directory with default permissions; its parent must exist.
Status create_one_dir(const std::filesystem::path& path);
// Fills `seed` from the OS's random source; false when that fails.
bool os_random(std::uint64_t& seed);
}  // namespace platform
