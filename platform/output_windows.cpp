/*
 * Writes a view in full to a Windows handle, either one passed in or a standard one looked up
 * afresh on each call, so a redirected stream is picked up at the next write.
 */
#include "platform/output.hpp"

#include "platform/windows_api.hpp"

namespace platform {

Status write_all_handle(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit length, so a larger view goes in pieces: 2.5 GiB as 1, 1 and 0.5
    // GiB.
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return IoError::last_os_error();
    if (written == 0) return IoError::from_kind(IoErrorKind::WriteZero);
    bytes.remove_prefix(written);
  }
  return {};
}

Status write_all(Stream stream, std::string_view bytes) {
  HANDLE handle = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  // A process without that stream writes nowhere, as a closed console would.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return {};
  return write_all_handle(handle, bytes);
}

}  // namespace platform
