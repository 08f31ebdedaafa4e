#include "platform/console/stdio_mode.hpp"

namespace platform {
// POSIX streams are binary already.
void use_binary_stdio() {}
}  // namespace platform
