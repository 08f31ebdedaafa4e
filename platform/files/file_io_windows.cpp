#include "platform/files/file_io.hpp"

#include "platform/windows_api.hpp"

namespace platform {

// Opening a named pipe to try it would take one of its instances; the write
// itself reports what stands in its way.
Status check_write_into(const std::filesystem::path&) { return {}; }

// With the system's own error codes (std::filesystem gives C library ones).
Status create_dir_all(const std::filesystem::path& path) {
  if (::CreateDirectoryW(path.c_str(), nullptr)) return {};
  const DWORD error = ::GetLastError();
  // Something has the name already: a directory is success, a file there is an error.
  if (error == ERROR_ALREADY_EXISTS) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return IoError::os(static_cast<std::int32_t>(error));
  }
  const std::filesystem::path parent = path.parent_path();
  // Only ERROR_PATH_NOT_FOUND points to a missing parent. The recursion also stops at a root,
  // which is its own parent, and at a single relative name, whose parent is empty. With only C:\a
  // present, C:\a\b\c first makes C:\a\b, then itself.
  if (error != ERROR_PATH_NOT_FOUND || parent.empty() || parent == path) return IoError::os(static_cast<std::int32_t>(error));
  if (auto made = create_dir_all(parent); !made) return made;
  // Another process may have made the folder since the first try, so finding it there is no error.
  if (::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) return {};
  return IoError::last_os_error();
}

bool path_exists(const std::filesystem::path& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace platform
