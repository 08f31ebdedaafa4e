/*
 * Counts the processors in the affinity mask, or those online when the mask cannot be read.
 */
#include "platform/thread/cpu_count.hpp"

#include <sched.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// The affinity mask, grown until it holds every processor the kernel knows.
std::optional<std::size_t> affinity_count() {
  // EINVAL means the mask was too small for the kernel, so the size doubles from 1024 up to
  // 1048576 processors.
  for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (set == nullptr) return std::nullopt;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const int rc = sched_getaffinity(0, size, set);
    // Saved before CPU_FREE, which might change errno.
    const int err = errno;
    const int count = rc == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (rc == 0) return count > 0 ? std::optional<std::size_t>(static_cast<std::size_t>(count)) : std::nullopt;
    if (err != EINVAL) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> available_cpu_count() {
  if (auto count = affinity_count()) return count;
  // This count takes no notice of affinity, so it comes second.
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  if (online > 0) return static_cast<std::size_t>(online);
  return std::nullopt;
}

}  // namespace platform
