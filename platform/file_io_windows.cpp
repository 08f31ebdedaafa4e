/*
 * Reads and writes whole files and creates directory chains through the Win32 API, reporting
 * failures as GetLastError codes.
 */
#include "platform/file_io.hpp"

#include "platform/windows_api.hpp"

namespace platform {
namespace {
// Lets others read, write, rename or delete the file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}

Result<std::string> read_file(const std::filesystem::path& path) {
  Handle file(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (!file.valid()) return IoError::last_os_error();
  std::string bytes;
  LARGE_INTEGER size{};
  // The size is just a hint for reserving; if it is unavailable or changes, the loop still reads
  // to the end.
  if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[64 * 1024];
  while (true) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      // A pipe whose writer has closed ends this way, so it counts as end of file.
      if (::GetLastError() == ERROR_BROKEN_PIPE) return bytes;
      return IoError::last_os_error();
    }
    if (n == 0) return bytes;
    bytes.append(buffer, n);
  }
}

// CREATE_ALWAYS empties an existing file first, so a failed write can leave it partly written.
Status write_file(const std::filesystem::path& path, std::string_view bytes) {
  Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (!file.valid()) return IoError::last_os_error();
  return write_all_handle(file.get(), bytes);
}

// With the system's own error codes (std::filesystem gives C library ones).
Status create_dir_all(const std::filesystem::path& path) {
  if (::CreateDirectoryW(path.c_str(), nullptr)) return {};
  // Saved at once, since later calls may overwrite the last error.
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return IoError::os(static_cast<std::int32_t>(error));
  }
  const std::filesystem::path parent = path.parent_path();
  // Only a missing parent is worth recursing for; a root is its own parent and would recurse
  // forever. For a\b\c with only a present, the call for a\b succeeds, then c is made below.
  if (error != ERROR_PATH_NOT_FOUND || parent.empty() || parent == path) return IoError::os(static_cast<std::int32_t>(error));
  if (auto made = create_dir_all(parent); !made) return made;
  // Someone else may have created the path since the first attempt.
  if (::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) return {};
  return IoError::last_os_error();
}

bool path_exists(const std::filesystem::path& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace platform
