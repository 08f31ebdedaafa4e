// The standard library lists folders the same way on both systems.
#include "platform/files/dir_entries.hpp"

#include <system_error>

namespace platform {

Result<std::vector<DirEntry>> dir_entries(const std::filesystem::path& dir) {
  std::vector<DirEntry> entries;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    entries.push_back({it->path().filename(), it->is_directory(type_ec)});
  }
  if (ec) return IoError::os(ec.value());
  return entries;
}

}  // namespace platform
