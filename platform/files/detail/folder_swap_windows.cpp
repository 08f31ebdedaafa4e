#include "platform/files/detail/folder_swap.hpp"

#include "platform/windows_api.hpp"

namespace platform {

// Windows cannot exchange two names: the old folder goes aside under a
// third name, the new one takes its place (or the old one comes back), and
// the old one moves to `staged`, all while an interruption waits.
Status swap_folders(const std::filesystem::path& path, const std::filesystem::path& staged) {
  std::filesystem::path aside = staged;
  aside += L".old";
  if (!::MoveFileExW(path.c_str(), aside.c_str(), 0)) return IoError::last_os_error();
  if (!::MoveFileExW(staged.c_str(), path.c_str(), 0)) {
    IoError error = IoError::last_os_error();
    (void)::MoveFileExW(aside.c_str(), path.c_str(), 0);
    return error;
  }
  if (!::MoveFileExW(aside.c_str(), staged.c_str(), 0)) return IoError::last_os_error();
  return {};
}

}  // namespace platform
