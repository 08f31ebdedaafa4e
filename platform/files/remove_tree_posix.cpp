#include "platform/files/remove_tree.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/open_posix.hpp"
#include "platform/handle.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A folder on the way down from the root: its name in its parent, the
// identity it had when it was entered, and the folders in it still to go.
struct Level {
  std::string name;
  dev_t dev;
  ino_t ino;
  std::vector<std::string> subfolders;
  bool listed = false;
};

constexpr std::size_t kEntriesBuffer = 32 * 1024;
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW;

class Removal {
 public:
  explicit Removal(fs::path root) : root_(std::move(root)) {}

  Status run() {
    struct stat st;
    if (::lstat(root_.c_str(), &st) != 0) return errno == ENOENT ? Status() : failure(root_);
    if (!S_ISDIR(st.st_mode)) return ::unlink(root_.c_str()) == 0 || errno == ENOENT ? Status() : failure(root_);
    let_owner_in(AT_FDCWD, root_.c_str(), st);
    Handle dir(open_retrying(root_.c_str(), kDirFlags));
    if (!dir.valid()) return failure(root_);
    if (!same(dir.get(), st)) return changed(root_);
    levels_.push_back({"", st.st_dev, st.st_ino, {}, false});
    empty_levels(std::move(dir));
    if (first_) return *first_;
    if (::rmdir(root_.c_str()) != 0 && errno != ENOENT) return failure(root_);
    return {};
  }

 private:
  // Depth first, holding only the folder being worked on: a parent is
  // opened again from the root, level by level, when its child is done.
  void empty_levels(Handle dir) {
    while (!levels_.empty() && dir.valid()) {
      Level& level = levels_.back();
      if (!level.listed) {
        list_and_unlink(dir.get(), level);
        level.listed = true;
      }
      if (!level.subfolders.empty()) {
        std::string name = std::move(level.subfolders.back());
        level.subfolders.pop_back();
        if (Handle child = enter(dir.get(), name); child.valid()) dir = std::move(child);
        continue;
      }
      // Empty now (unless something was added meanwhile: its rmdir says so).
      std::string name = std::move(level.name);
      levels_.pop_back();
      if (levels_.empty()) return;
      dir = reopen_top();
      if (dir.valid() && ::unlinkat(dir.get(), name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
        failed(path_of(name));
      }
    }
  }

  // Unlinks every entry that is not a folder and notes the folders.
  void list_and_unlink(int dir, Level& level) {
    std::unique_ptr<char[]> buffer(new char[kEntriesBuffer]);
    while (true) {
      long n = ::getdents64(dir, buffer.get(), kEntriesBuffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed(path_of(""));
      if (n <= 0) return;
      for (long offset = 0; offset < n;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + offset);
        offset += entry->d_reclen;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
          struct stat st;
          folder = ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (folder) {
          level.subfolders.emplace_back(name);
        } else if (::unlinkat(dir, name, 0) != 0 && errno != ENOENT) {
          failed(path_of(name));
        }
      }
    }
  }

  // Opens the folder `name` of `dir` as a new level; none when it is not
  // to be entered (gone, or no longer a folder: then unlinked) or cannot be.
  Handle enter(int dir, const std::string& name) {
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) failed(path_of(name));
      return Handle();
    }
    if (!S_ISDIR(st.st_mode)) {
      if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) failed(path_of(name));
      return Handle();
    }
    let_owner_in(dir, name.c_str(), st);
    Handle child(::openat(dir, name.c_str(), kDirFlags | O_CLOEXEC));
    if (!child.valid()) {
      failed(path_of(name));
      return Handle();
    }
    if (!same(child.get(), st)) {
      changed(path_of(name));
      return Handle();
    }
    levels_.push_back({name, st.st_dev, st.st_ino, {}, false});
    return child;
  }

  // The deepest level opened anew from the root, each folder on the way
  // checked to be the one that was entered: a folder that was moved or
  // swapped meanwhile ends the removal.
  Handle reopen_top() {
    Handle dir(open_retrying(root_.c_str(), kDirFlags));
    if (!dir.valid()) return lost(root_, false);
    if (!same(dir.get(), levels_.front())) return lost(root_, true);
    for (std::size_t i = 1; i < levels_.size(); ++i) {
      Handle next(::openat(dir.get(), levels_[i].name.c_str(), kDirFlags | O_CLOEXEC));
      if (!next.valid()) return lost(path_up_to(i + 1), false);
      if (!same(next.get(), levels_[i])) return lost(path_up_to(i + 1), true);
      dir = std::move(next);
    }
    return dir;
  }

  // The way back down is lost: the removal ends here.
  Handle lost(const fs::path& where, bool swapped) {
    if (swapped) {
      changed(where);
    } else {
      failed(where);
    }
    levels_.clear();
    return Handle();
  }

  static bool same(int fd, const struct stat& seen) {
    struct stat now;
    return ::fstat(fd, &now) == 0 && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino;
  }
  static bool same(int fd, const Level& level) {
    struct stat now;
    return ::fstat(fd, &now) == 0 && now.st_dev == level.dev && now.st_ino == level.ino;
  }

  // A folder that its owner may not list, enter or change gets those rights.
  static void let_owner_in(int dir, const char* name, const struct stat& st) {
    if ((st.st_mode & S_IRWXU) == S_IRWXU || st.st_uid != ::geteuid()) return;
    (void)::fchmodat(dir, name, (st.st_mode & 07777) | S_IRWXU, 0);
  }

  fs::path path_up_to(std::size_t depth) const {
    fs::path path = root_;
    for (std::size_t i = 1; i < depth && i < levels_.size(); ++i) path /= levels_[i].name;
    return path;
  }
  fs::path path_of(const std::string& name) const {
    fs::path path = path_up_to(levels_.size());
    return name.empty() ? path : path / name;
  }

  // Notes the first failure, from errno, with the entry it met.
  void failed(const fs::path& where) {
    if (!first_) first_ = wrap(where, IoError::last_os_error());
  }
  IoError failure(const fs::path& where) {
    failed(where);
    return *first_;
  }
  // A folder that is not the one seen a moment before: never followed.
  IoError changed(const fs::path& where) {
    if (!first_) first_ = wrap(where, IoError::with_message(IoErrorKind::Other, "the folder changed while it was removed"));
    return *first_;
  }
  static IoError wrap(const fs::path& where, IoError error) {
    const IoErrorKind kind = error.kind();
    return IoError::wrapped(kind, std::make_shared<PathError>(where, std::move(error)));
  }

  fs::path root_;
  std::vector<Level> levels_;
  std::optional<IoError> first_;
};

}  // namespace

Status remove_tree(const fs::path& root) {
  try {
    return Removal(root).run();
  } catch (const std::bad_alloc&) {
    return IoError::from_kind(IoErrorKind::OutOfMemory);
  }
}

}  // namespace platform
