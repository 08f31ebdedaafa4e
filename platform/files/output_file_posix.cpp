/*
 * Opens the descriptor that an OutputFile then owns and closes; the mode 0666 is narrowed by the
 * process's umask.
 */
#include "platform/files/output_file.hpp"

#include <fcntl.h>

#include <utility>

#include "platform/files/open_posix.hpp"

namespace platform {

Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
  Handle file(open_retrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
  if (!file.valid()) return IoError::last_os_error();
  return OutputFile(std::move(file));
}

}  // namespace platform
