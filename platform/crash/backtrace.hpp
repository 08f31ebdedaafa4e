#pragma once
// The calling thread's stack, symbolized as far as the OS allows.

#include <cstddef>
#include <vector>

#include "platform/crash/stack_frame.hpp"

namespace platform {

// Innermost first. The frame of capture_stack itself and the `skip` frames
// above it are left out.
std::vector<StackFrame> capture_stack(std::size_t skip = 0);

}  // namespace platform
