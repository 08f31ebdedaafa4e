/*
 * Counts the bits of the process's affinity mask, falling back on the system's processor count.
 */
#include "platform/thread/cpu_count.hpp"

#include <bit>

#include "platform/windows_api.hpp"

namespace platform {
std::optional<std::size_t> available_cpu_count() {
  DWORD_PTR process_mask = 0, system_mask = 0;
  // A mask of binary 1011 gives 3; a zero mask says nothing and is passed over.
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process_mask, &system_mask) && process_mask != 0)
    return static_cast<std::size_t>(std::popcount(static_cast<unsigned long long>(process_mask)));
  SYSTEM_INFO info{};
  ::GetSystemInfo(&info);
  if (info.dwNumberOfProcessors > 0) return static_cast<std::size_t>(info.dwNumberOfProcessors);
  return std::nullopt;
}
}  // namespace platform
