#pragma once
#include <cstddef>
#include <optional>

namespace platform {
// Logical processors this process may run on (its affinity mask counts), or
// nothing when the system cannot tell.
std::optional<std::size_t> available_cpu_count();
}  // namespace platform
