#pragma once
// Whether a process the tests started, perhaps through another, still runs.

#include <cstdint>

namespace process_alive {
// False once it has ended (a POSIX zombie has ended) or never existed.
bool alive(std::int64_t pid);
}  // namespace process_alive
