/*
 * Opens, writes and closes an unbuffered output file by its POSIX descriptor. A move leaves
 * kClosed in the source, so the descriptor has one owner and is closed once.
 */
#include "platform/files/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/detail/fd_write_posix.hpp"

namespace platform {

Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
  int fd;
  // A signal can interrupt open before it yields a descriptor, so EINTR tries again.
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return IoError::last_os_error();
  return OutputFile(fd);
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  // Without this test, assigning an object to itself would close its own file.
  if (this != &other) {
    if (file_ != kClosed) ::close(static_cast<int>(file_));
    file_ = other.file_;
    other.file_ = kClosed;
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (file_ != kClosed) ::close(static_cast<int>(file_));
}

Status OutputFile::write(std::string_view bytes) { return write_all_fd(static_cast<int>(file_), bytes); }

}  // namespace platform
