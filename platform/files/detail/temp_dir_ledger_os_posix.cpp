#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio.h>

#include <cerrno>
#include <cstring>

#include "platform/files/open_posix.hpp"
#include "platform/files/detail/temp_dir_ledger_os.hpp"
#include "platform/handle.hpp"

namespace platform {
namespace {

// A record holds one line for each folder a run made and removed: a run of
// a million folders stays below this.
constexpr std::size_t kRecordLimit = 64 * 1024 * 1024;

class PosixRecordsFolder final : public RecordsFolder {
 public:
  PosixRecordsFolder(std::filesystem::path path, Handle dir) : RecordsFolder(std::move(path)), dir_(std::move(dir)) {}
  int fd() const { return dir_.get(); }

  std::vector<std::string> names() const override {
    std::vector<std::string> found;
    DIR* listing = ::fdopendir(::dup(dir_.get()));
    if (listing == nullptr) return found;
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing)) {
      struct stat st;
      if (entry->d_name[0] == '.') continue;
      if (::fstatat(dir_.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
        found.emplace_back(entry->d_name);
      }
    }
    ::closedir(listing);
    return found;
  }

 private:
  Handle dir_;
};

// Whether `fd` is still the file named `name` in `dir` (a run that removes
// a record does so holding its lock, so a record locked and still named is
// safe from that).
bool still_named(int dir, const std::string& name, int fd) {
  struct stat named, open;
  return ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         open.st_nlink > 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

class PosixRecord final : public Record {
 public:
  PosixRecord(std::filesystem::path path, Handle fd) : path_(std::move(path)), fd_(std::move(fd)) {}

  bool append(std::string_view line) override {
    ssize_t n;
    do n = ::write(fd_.get(), line.data(), line.size()); while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(line.size());
  }
  std::optional<std::string> read_all() override {
    std::string text;
    char buffer[64 * 1024];
    while (text.size() < kRecordLimit) {
      ssize_t n = ::pread(fd_.get(), buffer, sizeof buffer, static_cast<off_t>(text.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      if (n == 0) return text;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }
  void remove() override { (void)::unlink(path_.c_str()); }

 private:
  std::filesystem::path path_;
  Handle fd_;
};

}  // namespace

std::optional<FolderIdentity> own_folder(const std::filesystem::path& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return std::nullopt;
  return FolderIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string user_suffix() { return "-" + std::to_string(::geteuid()); }

Status move_folder_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno == EINVAL || errno == ENOSYS) return IoError::from_kind(IoErrorKind::Unsupported);
  return IoError::last_os_error();
}

std::unique_ptr<RecordsFolder> RecordsFolder::open(const std::filesystem::path& path, bool make) {
  if (make && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return nullptr;
  Handle dir(open_retrying(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
  struct stat st;
  if (!dir.valid() || ::fstat(dir.get(), &st) != 0) return nullptr;
  // This user's alone: nobody else may add, swap or read a record.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return nullptr;
  return std::make_unique<PosixRecordsFolder>(path, std::move(dir));
}

std::unique_ptr<Record> Record::create(const RecordsFolder& folder, const std::string& name) {
  const int dir = static_cast<const PosixRecordsFolder&>(folder).fd();
  Handle fd(::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.valid()) return nullptr;
  // Another run may have taken it for a dead run's before the lock: then
  // it is not this run's record any more.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !still_named(dir, name, fd.get())) return nullptr;
  return std::make_unique<PosixRecord>(folder.path() / name, std::move(fd));
}

std::unique_ptr<Record> Record::take_dead(const RecordsFolder& folder, const std::string& name) {
  const int dir = static_cast<const PosixRecordsFolder&>(folder).fd();
  Handle fd(::openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat st;
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return nullptr;
  // Held by its run, however that run ends: a lock that can be had is
  // proof that the run is gone.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !still_named(dir, name, fd.get())) return nullptr;
  return std::make_unique<PosixRecord>(folder.path() / name, std::move(fd));
}

}  // namespace platform
