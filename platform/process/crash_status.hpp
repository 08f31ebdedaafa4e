#pragma once
// Whether a process ended by crashing rather than by exiting: killed by a
// signal on POSIX, ended by an exception status on Windows.

#include <optional>
#include <string>

#include "platform/process/command.hpp"

namespace platform {

// How it crashed, in words ("signal SIGSEGV (11)", "exception 0xc0000005");
// nothing for a process that exited.
std::optional<std::string> crash_description(const ExitStatus& status);

}  // namespace platform
