#pragma once
// What a stack trace asks of the system, under capture_stack in
// backtrace.cpp: the return addresses on the calling thread's stack, and
// what one of them lies in.

#include <cstddef>
#include <span>

#include "platform/crash/stack_frame.hpp"

namespace platform {

// The return addresses of the calling thread, innermost first and without
// this function's own frame, as many as `addresses` holds: how many.
std::size_t stack_addresses(std::span<void*> addresses);

// The module, offset and function of a return address, as far as the
// system and the module's symbols tell.
StackFrame describe_frame(void* address);

}  // namespace platform
