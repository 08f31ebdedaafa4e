/*
 * Carries out the same file requests with Win32 calls, reporting a failed call through
 * last_os_error(). Opening takes its access and disposition from a table indexed by OpenFor;
 * open_regular first asks for the kind of the target and then opens it as a plain read.
 */
#include "platform/files/detail/file_io_os.hpp"

#include <iterator>

#include "platform/files/path_kind.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

// Lets others read, write, rename or delete a file while it is open here; without
// FILE_SHARE_DELETE, renaming or deleting it would fail until the handle is closed.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct OpenMode {
  DWORD access;
  DWORD disposition;
};
// By OpenFor.
constexpr OpenMode kOpenModes[] = {
    {GENERIC_READ, OPEN_EXISTING},
    {GENERIC_WRITE, CREATE_ALWAYS},
    {GENERIC_WRITE, CREATE_NEW},
    {GENERIC_WRITE, OPEN_EXISTING},
    {GENERIC_WRITE, OPEN_ALWAYS},
};
// Only the number of rows is checked: their order must follow OpenFor by hand.
static_assert(std::size(kOpenModes) == static_cast<std::size_t>(OpenFor::Touch) + 1);

}  // namespace

Result<Handle> open_file(const std::filesystem::path& path, OpenFor use) {
  const OpenMode& open = kOpenModes[static_cast<int>(use)];
  // The null security attributes are what keeps children from inheriting the handle.
  Handle file(
      ::CreateFileW(path.c_str(), open.access, kShareAll, nullptr, open.disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return IoError::last_os_error();
  return file;
}

Result<Handle> open_regular(const std::filesystem::path& path) {
  auto kind = target_kind(path);
  if (!kind) return kind.error();
  if (kind.value() != PathKind::Regular) return IoError::with_message(IoErrorKind::InvalidInput, "it is not a regular file");
  return open_file(path, OpenFor::Read);
}

std::size_t file_size_hint(NativeHandle file) {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(file, &size) && size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) : 0;
}

// Nothing to carry over by hand: the new file has the permissions that its
// folder hands down, and MoveFileEx refuses to replace a read-only file.
Status take_permissions(NativeHandle, const std::filesystem::path&) { return {}; }

Status flush_to_disk(NativeHandle file) {
  if (!::FlushFileBuffers(file)) return IoError::last_os_error();
  return {};
}

Status rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through returns only once the move is on disk. No copying is allowed, so a move to
  // another volume fails.
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return IoError::last_os_error();
  }
  return {};
}

void remove_file(const std::filesystem::path& path) noexcept { ::DeleteFileW(path.c_str()); }

Status refuse_directory(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would pass
  // for a directory.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return IoError::os(ERROR_ACCESS_DENIED);
  }
  return {};
}

std::uint32_t this_process_id() { return ::GetCurrentProcessId(); }

}  // namespace platform
