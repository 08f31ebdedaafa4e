/*
 * Resolves the /proc/self/exe link, which Linux provides; any error in reading it gives nothing.
 */
#include "platform/this_process/executable_path.hpp"

#include <system_error>

namespace platform {
std::optional<std::filesystem::path> executable_path() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return self;
}
}  // namespace platform
