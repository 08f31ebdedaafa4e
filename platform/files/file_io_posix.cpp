/*
 * Asks the system directly about paths and creates folders, handing failures on as OS error codes.
 */
#include "platform/files/file_io.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace platform {

Status check_write_into(const std::filesystem::path& path) {
  if (::access(path.c_str(), W_OK) != 0) return IoError::last_os_error();
  return {};
}

Status create_dir_all(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // An already existing folder sets no error here, so it counts as success.
  if (ec) return IoError::os(ec.value());
  return {};
}

bool path_exists(const std::filesystem::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace platform
