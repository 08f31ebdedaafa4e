/*
 * Reads a variable through getenv, keeping unset (nothing) apart from set but empty.
 */
#include "platform/this_process/env.hpp"

#include <cstdlib>

namespace platform {
std::optional<std::string> env_var(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}
}  // namespace platform
