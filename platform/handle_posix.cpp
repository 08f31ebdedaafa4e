#include "platform/handle.hpp"

#include <unistd.h>

namespace platform {
// Never retried on EINTR: Linux has released the descriptor by then.
void Handle::close(NativeHandle h) noexcept { (void)::close(h); }
}  // namespace platform
