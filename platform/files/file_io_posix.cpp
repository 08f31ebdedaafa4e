#include "platform/files/file_io.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <cerrno>
#include <string>
#include <utility>
#include <system_error>

#include "platform/files/open_posix.hpp"
#include "platform/files/handle_io.hpp"
#include "platform/files/temp_files.hpp"
#include "platform/handle.hpp"

namespace platform {
namespace {

// A new file beside `path` that no one else has: ".<name>.<pid>-<n>".
Result<std::pair<std::filesystem::path, int>> create_sibling(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = path;
    candidate.replace_filename("." + path.filename().native() + "." + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1)));
    // Noted as it is made, so that an interruption never misses it.
    auto files = hold_temp_files();
    int fd = open_retrying(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      note_temp_file(candidate);
      return std::pair{std::move(candidate), fd};
    }
    if (errno != EEXIST) return IoError::last_os_error();
  }
  return IoError::from_kind(IoErrorKind::AlreadyExists);
}

// A local socket cannot be opened, only connected to: as a stream if it is
// one, else as datagrams.
int connect_local_socket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
    int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    if (error != EPROTOTYPE) return -1;
  }
  return -1;
}

}  // namespace

Result<std::string> read_file(const std::filesystem::path& path) {
  Handle file(open_retrying(path.c_str(), O_RDONLY));
  if (file.get() < 0) return IoError::last_os_error();
  std::string bytes;
  struct stat st;
  if (::fstat(file.get(), &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[64 * 1024];
  while (true) {
    auto n = read_some(file.get(), buffer);
    if (!n) return n.error();
    if (n.value() == 0) return bytes;
    bytes.append(buffer, n.value());
  }
}

Status write_file(const std::filesystem::path& path, std::string_view bytes) {
  Handle file(open_retrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
  if (file.get() < 0) return IoError::last_os_error();
  return write_all(file.get(), bytes);
}

Status replace_file(const std::filesystem::path& path, std::string_view bytes) {
  auto created = create_sibling(path);
  if (!created) return created.error();
  auto& [temp, fd] = created.value();
  Handle file(fd);
  ForgetTempFile forget(temp);
  Status status = write_all(fd, bytes);
  struct stat old;
  if (status && ::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
    status = IoError::last_os_error();
  }
  // On disk before the rename, so a crash cannot leave an empty file in its place.
  if (status && ::fsync(fd) != 0) status = IoError::last_os_error();
  if (status && ::rename(temp.c_str(), path.c_str()) != 0) status = IoError::last_os_error();
  if (!status) ::unlink(temp.c_str());
  return status;
}

Status check_replaceable(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return IoError::os(EISDIR);
  auto created = create_sibling(path);
  if (!created) return created.error();
  ForgetTempFile forget(created.value().first);
  ::close(created.value().second);
  ::unlink(created.value().first.c_str());
  return {};
}

Status write_into(const std::filesystem::path& path, std::string_view bytes) {
  // Appending: through /dev/stdout on a file, after what is there already.
  Handle file(open_retrying(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY));
  // ENXIO: a socket, which open() refuses.
  if (file.get() < 0 && errno == ENXIO) file.reset(connect_local_socket(path));
  if (file.get() < 0) return IoError::last_os_error();
  return write_all(file.get(), bytes);
}

Status check_write_into(const std::filesystem::path& path) {
  if (::access(path.c_str(), W_OK) != 0) return IoError::last_os_error();
  return {};
}

Status touch_file(const std::filesystem::path& path) {
  Handle file(open_retrying(path.c_str(), O_WRONLY | O_CREAT, 0666));
  if (file.get() < 0) return IoError::last_os_error();
  return {};
}

Status create_dir_all(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return IoError::os(ec.value());
  return {};
}

bool path_exists(const std::filesystem::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace platform
