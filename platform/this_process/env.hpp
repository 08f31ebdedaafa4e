#pragma once
#include <optional>
#include <string>

namespace platform {
// The raw value of an environment variable, or nothing when it is not set.
std::optional<std::string> env_var(const char* name);
}  // namespace platform
