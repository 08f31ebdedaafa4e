#pragma once
// The name of the machine this process runs on.

#include <optional>
#include <string>

namespace platform {
// Its network host name (UTF-8 on Windows), or nothing when the system
// cannot tell.
std::optional<std::string> host_name();
}  // namespace platform
