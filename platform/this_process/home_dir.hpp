#pragma once
// The user's home directory.

#include <filesystem>
#include <optional>

namespace platform {
// The home directory when one is known (POSIX: HOME when set and not empty).
std::optional<std::filesystem::path> home_dir();
}  // namespace platform
