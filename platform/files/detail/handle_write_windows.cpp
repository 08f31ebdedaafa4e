/*
 * Writes in a loop, advancing by the count WriteFile reports and failing on zero progress.
 */
#include "platform/files/detail/handle_write_windows.hpp"

namespace platform {

Status write_all_handle(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit length, so larger views go in 1 GiB pieces.
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return IoError::last_os_error();
    if (written == 0) return IoError::from_kind(IoErrorKind::WriteZero);
    bytes.remove_prefix(written);
  }
  return {};
}

}  // namespace platform
