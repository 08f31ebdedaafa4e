/*
 * Deletes a file or a whole directory tree, depth first, through the Win32 API. The walk carries
 * on past entries it cannot delete, and the caller gets the first error met, wrapped with its
 * path; whatever is already gone counts as removed. remove_entry and empty_folder call each other
 * once per level of real folders and share only the first-error slot.
 */
#include "platform/files/remove_tree.hpp"

#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/windows_api.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

class Removal {
 public:
  Status run(const fs::path& root) {
    const DWORD attributes = ::GetFileAttributesW(root.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
      return failure(root, error);
    }
    remove_entry(root, attributes);
    if (first_) return *first_;
    return {};
  }

 private:
  // A folder's own entries first, unless it is a link (a junction or a
  // folder symbolic link), which goes as a link.
  void remove_entry(const fs::path& path, DWORD attributes) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) empty_folder(path);
    // DeleteFileW refuses a read-only file, so the attribute goes first. A failure here is ignored
    // because the deletion below then reports its own.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      (void)::SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
    // On a junction or folder link, RemoveDirectoryW takes the link and leaves its target alone.
    const BOOL removed = folder ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str());
    if (!removed) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) failed(path, error);
    }
  }

  void empty_folder(const fs::path& folder) {
    WIN32_FIND_DATAW found;
    const fs::path pattern = folder / L"*";
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                       FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) failed(folder, error);
      return;
    }
    do {
      const std::wstring_view name = found.cFileName;
      // Following these would walk the same folder again, or climb out of the tree.
      if (name == L"." || name == L"..") continue;
      remove_entry(folder / name, found.dwFileAttributes);
    } while (::FindNextFileW(search, &found));
    // Read before FindClose, which may overwrite the thread's last error.
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    if (error != ERROR_NO_MORE_FILES) failed(folder, error);
  }

  void failed(const fs::path& where, DWORD error) {
    // The first error is nearest the cause: a locked file fails, then its folder fails as not
    // empty, and the file's error is kept.
    if (!first_) first_ = wrap(where, IoError::os(static_cast<std::int32_t>(error)));
  }
  IoError failure(const fs::path& where, DWORD error) {
    failed(where, error);
    return *first_;
  }
  static IoError wrap(const fs::path& where, IoError error) {
    // Taken before the error is moved from below.
    const IoErrorKind kind = error.kind();
    return IoError::wrapped(kind, std::make_shared<PathError>(where, std::move(error)));
  }

  std::optional<IoError> first_;
};

}  // namespace

Status remove_tree(const fs::path& root) {
  try {
    return Removal().run(root);
  } catch (const std::bad_alloc&) {
    return IoError::from_kind(IoErrorKind::OutOfMemory);
  }
}

}  // namespace platform
