#include "platform/files/file_io.hpp"

#include <atomic>
#include <string>
#include <utility>

#include "platform/files/temp_files.hpp"
#include "platform/files/handle_io.hpp"
#include "platform/handle.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A new file beside `path` that no one else has: ".<name>.<pid>-<n>".
Result<std::pair<std::filesystem::path, Handle>> create_sibling(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = path;
    candidate.replace_filename(L"." + path.filename().native() + L"." + std::to_wstring(::GetCurrentProcessId()) +
                               L"-" + std::to_wstring(counter.fetch_add(1)));
    // Noted as it is made, so that an interruption never misses it.
    auto files = hold_temp_files();
    Handle file(::CreateFileW(candidate.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (file.valid()) {
      note_temp_file(candidate);
      return std::pair{std::move(candidate), std::move(file)};
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return IoError::last_os_error();
  }
  return IoError::from_kind(IoErrorKind::AlreadyExists);
}
}  // namespace

Result<std::string> read_file(const std::filesystem::path& path) {
  Handle file(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (!file.valid()) return IoError::last_os_error();
  std::string bytes;
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[64 * 1024];
  while (true) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      if (::GetLastError() == ERROR_BROKEN_PIPE) return bytes;
      return IoError::last_os_error();
    }
    if (n == 0) return bytes;
    bytes.append(buffer, n);
  }
}

Status write_file(const std::filesystem::path& path, std::string_view bytes) {
  Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (!file.valid()) return IoError::last_os_error();
  return write_all(file.get(), bytes);
}

Status replace_file(const std::filesystem::path& path, std::string_view bytes) {
  auto created = create_sibling(path);
  if (!created) return created.error();
  auto& [temp, file] = created.value();
  ForgetTempFile forget(temp);
  Status status = write_all(file.get(), bytes);
  // On disk before the rename, so a crash cannot leave an empty file in its place.
  if (status && !::FlushFileBuffers(file.get())) status = IoError::last_os_error();
  file = Handle();
  // Fails, leaving the original as it was, on a directory or a read-only file.
  if (status && !::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    status = IoError::last_os_error();
  }
  if (!status) ::DeleteFileW(temp.c_str());
  return status;
}

Status check_replaceable(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return IoError::os(ERROR_ACCESS_DENIED);
  }
  auto created = create_sibling(path);
  if (!created) return created.error();
  ForgetTempFile forget(created.value().first);
  created.value().second = Handle();
  ::DeleteFileW(created.value().first.c_str());
  return {};
}

Status write_into(const std::filesystem::path& path, std::string_view bytes) {
  Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (!file.valid()) return IoError::last_os_error();
  return write_all(file.get(), bytes);
}

// Opening a named pipe to try it would take one of its instances; the write
// itself reports what stands in its way.
Status check_write_into(const std::filesystem::path&) { return {}; }

Status touch_file(const std::filesystem::path& path) {
  Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (!file.valid()) return IoError::last_os_error();
  return {};
}

// With the system's own error codes (std::filesystem gives C library ones).
Status create_dir_all(const std::filesystem::path& path) {
  if (::CreateDirectoryW(path.c_str(), nullptr)) return {};
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return IoError::os(static_cast<std::int32_t>(error));
  }
  const std::filesystem::path parent = path.parent_path();
  if (error != ERROR_PATH_NOT_FOUND || parent.empty() || parent == path) return IoError::os(static_cast<std::int32_t>(error));
  if (auto made = create_dir_all(parent); !made) return made;
  if (::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) return {};
  return IoError::last_os_error();
}

bool path_exists(const std::filesystem::path& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace platform
