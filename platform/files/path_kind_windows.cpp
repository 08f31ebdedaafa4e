/*
 * Tells what stands at a path, and where it leads, from file attributes and short-lived handles.
 * Pipe names are sorted out before path_kind or target_kind opens anything.
 */
#include "platform/files/path_kind.hpp"

#include <cwctype>
#include <string>
#include <string_view>

#include "platform/handle.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

// Sharing everything keeps a look at a file from blocking others who write, rename or delete it
// meanwhile.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opening a named pipe to look at it would take one of its instances, so
// these are known by name.
bool names_a_pipe(const std::filesystem::path& path) {
  constexpr std::wstring_view kPipes = L"\\\\.\\pipe\\";
  const std::wstring& name = path.native();
  if (name.size() < kPipes.size()) return false;
  for (std::size_t i = 0; i < kPipes.size(); ++i) {
    // Only the given name is lowered, as kPipes is lower case already: \\.\PIPE\x matches too.
    if (std::towlower(name[i]) != kPipes[i]) return false;
  }
  return true;
}

}  // namespace

Result<PathKind> path_kind(const std::filesystem::path& path) {
  if (names_a_pipe(path)) return PathKind::Special;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return PathKind::Missing;
    return IoError::last_os_error();
  }
  // Tested before the directory bit, because a link to a folder carries both attributes and would
  // otherwise pass for a Directory.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Directory;
  // Devices (NUL, CON, COM1) have attributes too: the handle's type tells.
  Handle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) return IoError::last_os_error();
  return ::GetFileType(file.get()) == FILE_TYPE_DISK ? PathKind::Regular : PathKind::Special;
}

Result<PathKind> target_kind(const std::filesystem::path& path) {
  if (names_a_pipe(path)) return PathKind::Special;
  // Without FILE_FLAG_OPEN_REPARSE_POINT the open follows links to their target;
  // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened at all.
  Handle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return PathKind::Missing;
    return IoError::last_os_error();
  }
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return PathKind::Special;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file.get(), &info)) return IoError::last_os_error();
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Directory : PathKind::Regular;
}

Result<std::filesystem::path> final_path(const std::filesystem::path& path) {
  // Access 0 is enough to ask for the name, so no read permission on the contents is needed.
  Handle file(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    if (::GetLastError() != ERROR_FILE_NOT_FOUND) return IoError::last_os_error();
    // With nothing to open, the parent is resolved and the last name appended; a bare "out.txt"
    // resolves "." first.
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : L".";
    auto folder = final_path(parent);
    if (!folder) return folder;
    return folder.value() / path.filename();
  }
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = ::GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return IoError::last_os_error();
    // On success n leaves out the terminating null, so it is below the size; otherwise it is the
    // size needed, null included. A 300-character name gives 301 at first, then 300 in a buffer of
    // 301.
    if (n < name.size()) {
      name.resize(n);
      return std::filesystem::path(name);
    }
    name.resize(n);
  }
}

}  // namespace platform
