/*
 * Opens, writes and closes an unbuffered output file by its Windows handle, kept as an integer so
 * that the class needs no Windows types. A move leaves kClosed in the source, so each handle is
 * closed by one owner.
 */
#include "platform/files/output_file.hpp"

#include "platform/files/detail/handle_write_windows.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {
HANDLE as_handle(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }
}  // namespace

Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null.
  if (h == INVALID_HANDLE_VALUE) return IoError::last_os_error();
  return OutputFile(reinterpret_cast<std::intptr_t>(h));
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    // The file held until now is closed first, or its handle would leak.
    if (file_ != kClosed) ::CloseHandle(as_handle(file_));
    file_ = other.file_;
    other.file_ = kClosed;
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (file_ != kClosed) ::CloseHandle(as_handle(file_));
}

Status OutputFile::write(std::string_view bytes) { return write_all_handle(as_handle(file_), bytes); }

}  // namespace platform
