/*
 * Looks the handle up on each call and writes nothing when there is none or the lookup fails.
 */
#include "platform/crash/detail/stderr_raw.hpp"

#include "platform/files/detail/handle_write_windows.hpp"
#include "platform/windows_api.hpp"

namespace platform {

void write_stderr_raw(std::string_view bytes) noexcept {
  HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  if (err != nullptr && err != INVALID_HANDLE_VALUE) (void)write_all_handle(err, bytes);
}

}  // namespace platform
