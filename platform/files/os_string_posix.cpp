/*
 * Paths are byte strings on POSIX, so both directions copy the bytes unchanged.
 */
#include "platform/files/os_string.hpp"

namespace platform {
std::string os_string(const std::filesystem::path& path) { return path.native(); }
std::filesystem::path path_from_os_string(std::string_view bytes) { return std::filesystem::path(std::string(bytes)); }
}  // namespace platform
