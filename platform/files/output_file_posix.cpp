#include "platform/files/output_file.hpp"

#include <fcntl.h>

#include <cerrno>

namespace platform {

Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return IoError::last_os_error();
  return OutputFile(Handle(fd));
}

}  // namespace platform
