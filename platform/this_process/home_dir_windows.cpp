#include "platform/this_process/home_dir.hpp"

#include "platform/files/os_string.hpp"
#include "platform/this_process/env.hpp"

namespace platform {
// HOME where a POSIX-style environment sets it, else the user's profile.
std::optional<std::filesystem::path> home_dir() {
  for (const char* name : {"HOME", "USERPROFILE"}) {
    auto value = env_var(name);
    if (value && !value->empty()) return path_from_os_string(*value);
  }
  return std::nullopt;
}
}  // namespace platform
