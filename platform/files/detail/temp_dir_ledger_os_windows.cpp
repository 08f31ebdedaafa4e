/*
 * Tells live runs from dead ones on Windows by a byte-range lock on each record file, and
 * identifies folders by volume serial number and file index. Opening a records folder yields its
 * path, under which records are created or taken over; both ways go through the same open and lock
 * steps. The handle in a record carries its lock, so the record object must live as long as the
 * claim on it.
 */
#include "platform/files/detail/temp_dir_ledger_os.hpp"
#include "platform/handle.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

// Tested before each block is read, so read_all can return up to one block less a byte more than
// this.
constexpr std::size_t kRecordLimit = 64 * 1024 * 1024;

// The lock of a record is one byte far beyond what it holds, so that it
// keeps no one from reading the record.
OVERLAPPED lock_place() {
  OVERLAPPED place{};
  // The high half of the offset: 2^30 * 2^32 = 2^62, while records are read only to about 2^26.
  // Windows lets a range past the end of a file be locked.
  place.OffsetHigh = 0x40000000;
  return place;
}

// Locked by this process, and not being deleted (by a run that took it for
// a dead run's a moment before).
bool lock_now(HANDLE file) {
  OVERLAPPED place = lock_place();
  // Fails at once instead of waiting, since a live run keeps its lock until it ends.
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place)) return false;
  FILE_STANDARD_INFO standard{};
  // Asked only once the lock is held: a run deletes a record while holding its lock, so an earlier
  // answer could be outdated.
  return ::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) && !standard.DeletePending;
}

class WindowsRecordsFolder final : public RecordsFolder {
 public:
  explicit WindowsRecordsFolder(std::filesystem::path path) : RecordsFolder(std::move(path)) {}

  std::vector<std::string> names() const override {
    std::vector<std::string> found;
    WIN32_FIND_DATAW entry;
    const std::filesystem::path pattern = path() / L"*";
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
      // Passes over the "<record>.new" folders that stand beside the records.
      if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
      if (entry.cFileName[0] == L'.') continue;
      found.push_back(std::filesystem::path(entry.cFileName).string());
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return found;
  }
};

class WindowsRecord final : public Record {
 public:
  WindowsRecord(std::filesystem::path path, Handle file) : path_(std::move(path)), file_(std::move(file)) {}

  bool append(std::string_view line) override {
    LARGE_INTEGER end{};
    // read_all moves the same file pointer, so each append must seek to the end first.
    if (!::SetFilePointerEx(file_.get(), LARGE_INTEGER{}, &end, FILE_END)) return false;
    DWORD written = 0;
    return ::WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
  }
  std::optional<std::string> read_all() override {
    std::string text;
    if (!::SetFilePointerEx(file_.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return std::nullopt;
    char buffer[64 * 1024];
    while (text.size() < kRecordLimit) {
      DWORD n = 0;
      if (!::ReadFile(file_.get(), buffer, sizeof buffer, &n, nullptr)) return std::nullopt;
      if (n == 0) return text;
      text.append(buffer, n);
    }
    return text;
  }
  // Gone once the last handle closes, this one.
  void remove() override { (void)::DeleteFileW(path_.c_str()); }

 private:
  std::filesystem::path path_;
  Handle file_;
};

Handle open_record(const std::filesystem::path& path, DWORD disposition) {
  // Sharing is wide open because other runs must open a live record to try its lock, and
  // DeleteFileW must work while handles are open.
  return Handle(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

}  // namespace

std::optional<FolderIdentity> own_folder(const std::filesystem::path& path) {
  // Backup semantics are what let CreateFileW open a folder; the reparse flag opens a link itself,
  // so that the check below can refuse it.
  Handle folder(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!folder.valid() || !::GetFileInformationByHandle(folder.get(), &info)) return std::nullopt;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return std::nullopt;
  }
  // Widened before the shift, which would be undefined on 32 bits: high 2 and low 5 give
  // 8589934597.
  return FolderIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// The temporary folder is the user's own.
std::string user_suffix() { return ""; }

// Without MOVEFILE_REPLACE_EXISTING: what stands at `to` stays.
Status move_folder_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::MoveFileExW(from.c_str(), to.c_str(), 0)) return {};
  return IoError::last_os_error();
}

std::unique_ptr<RecordsFolder> RecordsFolder::open(const std::filesystem::path& path, bool make) {
  // A folder that already exists is fine, as runs of one program share it.
  if (make && !::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return nullptr;
  }
  return std::make_unique<WindowsRecordsFolder>(path);
}

std::unique_ptr<Record> Record::create(const RecordsFolder& folder, const std::string& name) {
  const std::filesystem::path path = folder.path() / name;
  Handle file = open_record(path, CREATE_NEW);
  // A sweeping run may lock the new file first; the ledger then tries another name.
  if (!file.valid() || !lock_now(file.get())) return nullptr;
  return std::make_unique<WindowsRecord>(path, std::move(file));
}

std::unique_ptr<Record> Record::take_dead(const RecordsFolder& folder, const std::string& name) {
  const std::filesystem::path path = folder.path() / name;
  Handle file = open_record(path, OPEN_EXISTING);
  // Held by its run, however that run ends: a lock that can be had is
  // proof that the run is gone.
  if (!file.valid() || !lock_now(file.get())) return nullptr;
  // The lock stays held while the caller removes the dead run's folders, keeping other sweeps off
  // this record.
  return std::make_unique<WindowsRecord>(path, std::move(file));
}

}  // namespace platform
