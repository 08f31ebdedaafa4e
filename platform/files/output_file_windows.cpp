#include "platform/files/output_file.hpp"

#include "platform/windows_api.hpp"

namespace platform {

// Other programs may read, write, rename or delete the file while it is open. CreateFileW signals
// failure with INVALID_HANDLE_VALUE, not null.
Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return IoError::last_os_error();
  return OutputFile(Handle(h));
}

}  // namespace platform
