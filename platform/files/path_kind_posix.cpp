#include "platform/files/path_kind.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform {
namespace {

// Links followed before a path counts as a loop, as the system does.
constexpr int kMaxLinks = 40;

Result<std::filesystem::path> real_path(const std::filesystem::path& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return IoError::last_os_error();
  return std::filesystem::path(resolved.get());
}

Result<std::filesystem::path> link_target(const std::filesystem::path& link) {
  std::string target(256, '\0');
  while (true) {
    ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
    if (n < 0) return IoError::last_os_error();
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return std::filesystem::path(target);
    }
    target.resize(target.size() * 2);
  }
}

PathKind kind_of(mode_t mode) {
  if (S_ISLNK(mode)) return PathKind::Link;
  if (S_ISREG(mode)) return PathKind::Regular;
  if (S_ISDIR(mode)) return PathKind::Directory;
  return PathKind::Special;
}

Result<PathKind> kind_from(int rc, const struct stat& st) {
  if (rc == 0) return kind_of(st.st_mode);
  if (errno == ENOENT) return PathKind::Missing;
  return IoError::last_os_error();
}

// Whether the path or a link on its way is a file of /proc or /dev/fd,
// where replacing makes no sense (/dev/stdout leads to /proc/self/fd/1).
bool in_descriptor_view(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    const std::string& name = current.native();
    if (name.starts_with("/proc/") || name.starts_with("/dev/fd/")) return true;
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    auto target = link_target(current);
    if (!target) return false;
    current = target.value().is_absolute() ? target.value() : current.parent_path() / target.value();
  }
  return false;
}

}  // namespace

Result<PathKind> path_kind(const std::filesystem::path& path) {
  struct stat st;
  const int rc = ::lstat(path.c_str(), &st);
  return kind_from(rc, st);
}

Result<PathKind> target_kind(const std::filesystem::path& path) {
  if (in_descriptor_view(path)) return PathKind::Special;
  struct stat st;
  const int rc = ::stat(path.c_str(), &st);
  return kind_from(rc, st);
}

Result<std::filesystem::path> final_path(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    auto resolved = real_path(current);
    if (resolved || errno != ENOENT) return resolved;
    // Either the last component is missing, or it is a link that leads to
    // nothing yet: follow that one by hand.
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      const std::filesystem::path parent = current.has_parent_path() ? current.parent_path() : ".";
      auto folder = real_path(parent);
      if (!folder) return folder;
      return folder.value() / current.filename();
    }
    auto target = link_target(current);
    if (!target) return target;
    current = target.value().is_absolute() ? target.value() : current.parent_path() / target.value();
  }
  return IoError::os(ELOOP);
}

}  // namespace platform
