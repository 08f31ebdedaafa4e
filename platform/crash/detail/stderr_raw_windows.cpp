/*
 * Looks up the standard error handle on each call and writes nothing when there is none.
 */
#include "platform/crash/detail/stderr_raw.hpp"

#include "platform/files/handle_io.hpp"
#include "platform/windows_api.hpp"

namespace platform {

void write_stderr_raw(std::string_view bytes) noexcept {
  HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  if (err != nullptr && err != INVALID_HANDLE_VALUE) (void)write_all(err, bytes);
}

}  // namespace platform
