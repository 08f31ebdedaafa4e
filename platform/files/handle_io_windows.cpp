#include "platform/files/handle_io.hpp"

#include <algorithm>

#include "platform/windows_api.hpp"

namespace platform {
namespace {
// A DWORD counts the bytes of one call; a gigabyte at a time stays clear of its end.
DWORD chunk(std::size_t size) { return static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30)); }
}  // namespace

Result<std::size_t> read_some(NativeHandle h, std::span<char> into) {
  DWORD n = 0;
  if (::ReadFile(h, into.data(), chunk(into.size()), &n, nullptr)) return std::size_t{n};
  // The other end of a pipe closed: the normal end of what it sends.
  if (::GetLastError() == ERROR_BROKEN_PIPE) return std::size_t{0};
  return IoError::last_os_error();
}

Result<std::size_t> write_some(NativeHandle h, std::string_view bytes) {
  DWORD n = 0;
  if (!::WriteFile(h, bytes.data(), chunk(bytes.size()), &n, nullptr)) return IoError::last_os_error();
  return std::size_t{n};
}

}  // namespace platform
