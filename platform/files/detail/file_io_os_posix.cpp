/*
 * Carries out each file request with a few POSIX calls and reports failures as an IoError. The
 * error is read from errno, so nothing may disturb errno between a failing call and
 * last_os_error(). Opening takes its flags from a table indexed by OpenFor, with a socket
 * connection as the fallback for WriteExisting.
 */
#include "platform/files/detail/file_io_os.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/files/open_posix.hpp"

namespace platform {
namespace {

struct OpenFlags {
  int flags;
  mode_t mode;
};
// By OpenFor. WriteExisting appends: through /dev/stdout on a file, after
// what is there already.
constexpr OpenFlags kOpenFlags[] = {
    {O_RDONLY, 0},
    {O_WRONLY | O_CREAT | O_TRUNC, 0666},
    {O_WRONLY | O_CREAT | O_EXCL, 0666},
    {O_WRONLY | O_APPEND | O_NOCTTY, 0},
    {O_WRONLY | O_CREAT, 0666},
};
// This checks the number of rows, not their order: reordering OpenFor alone would still build and
// open files with the wrong flags.
static_assert(std::size(kOpenFlags) == static_cast<std::size_t>(OpenFor::Touch) + 1);

// A local socket cannot be opened, only connected to: as a stream if it is
// one, else as datagrams.
int connect_local_socket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The last byte stays for the terminating zero, which the zeroed struct supplies: a sun_path of
  // 108 bytes takes a path of at most 107.
  if (path.native().size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
    int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    // close() may change errno, from which open_file builds its error.
    const int error = errno;
    ::close(fd);
    errno = error;
    // EPROTOTYPE says that the socket is of the other type, so it alone leads on to the datagram
    // attempt.
    if (error != EPROTOTYPE) return -1;
  }
  return -1;
}

}  // namespace

Result<Handle> open_file(const std::filesystem::path& path, OpenFor use) {
  const OpenFlags& open = kOpenFlags[static_cast<int>(use)];
  Handle file(open_retrying(path.c_str(), open.flags, open.mode));
  // ENXIO: a socket, which open() refuses.
  if (!file.valid() && use == OpenFor::WriteExisting && errno == ENXIO) file.reset(connect_local_socket(path));
  if (!file.valid()) return IoError::last_os_error();
  return file;
}

Result<Handle> open_regular(const std::filesystem::path& path) {
  // O_NONBLOCK opens a FIFO at once even without a writer, so that fstat can then refuse it.
  Handle file(open_retrying(path.c_str(), O_RDONLY | O_NONBLOCK));
  if (!file.valid()) return IoError::last_os_error();
  struct stat st;
  if (::fstat(file.get(), &st) != 0) return IoError::last_os_error();
  if (!S_ISREG(st.st_mode)) return IoError::with_message(IoErrorKind::InvalidInput, "it is not a regular file");
  return file;
}

std::size_t file_size_hint(NativeHandle file) {
  struct stat st;
  return ::fstat(file, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

Status take_permissions(NativeHandle file, const std::filesystem::path& path) {
  struct stat old;
  // The mask keeps the permission, set-id and sticky bits and drops the file type: 0100644 gives
  // 0644. When stat fails, the file keeps the mode it has.
  if (::stat(path.c_str(), &old) == 0 && ::fchmod(file, old.st_mode & 07777) != 0) return IoError::last_os_error();
  return {};
}

Status flush_to_disk(NativeHandle file) {
  if (::fsync(file) != 0) return IoError::last_os_error();
  return {};
}

Status rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Both names must be on one file system; otherwise rename fails with EXDEV.
  if (::rename(from.c_str(), to.c_str()) != 0) return IoError::last_os_error();
  return {};
}

void remove_file(const std::filesystem::path& path) noexcept { ::unlink(path.c_str()); }

Status refuse_directory(const std::filesystem::path& path) {
  struct stat st;
  // stat follows links, so a link to a directory is refused too.
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return IoError::os(EISDIR);
  return {};
}

std::uint32_t this_process_id() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace platform
