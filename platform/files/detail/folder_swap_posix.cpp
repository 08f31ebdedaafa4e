#include "platform/files/detail/folder_swap.hpp"

#include <fcntl.h>
#include <stdio.h>

namespace platform {

// Linux exchanges the two names at once: no moment has neither.
Status swap_folders(const std::filesystem::path& path, const std::filesystem::path& staged) {
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
    return IoError::last_os_error();
  }
  return {};
}

}  // namespace platform
