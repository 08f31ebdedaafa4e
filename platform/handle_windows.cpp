/*
 * Closes Windows handles for Handle, whose reset passes only valid ones.
 */
#include "platform/handle.hpp"

#include "platform/windows_api.hpp"

namespace platform {
void Handle::close(NativeHandle h) noexcept { (void)::CloseHandle(h); }
}  // namespace platform
