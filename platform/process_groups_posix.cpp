#include "platform/process_groups.hpp"

#include <signal.h>

#include <array>
#include <cerrno>
#include <limits>
#include <atomic>

namespace platform {
namespace {

using Slot = std::atomic<ProcessGroup>;
static_assert(Slot::is_always_lock_free, "the table is read from signal handlers");

// 0 marks a free slot. Static storage: zero-initialised before anything runs.
std::array<Slot, kMaxProcessGroups> table;

}  // namespace

bool track_process_group(ProcessGroup group) noexcept {
  for (Slot& slot : table) {
    ProcessGroup expected = 0;
    if (slot.load(std::memory_order_relaxed) == 0 && slot.compare_exchange_strong(expected, group)) return true;
  }
  return false;
}

void untrack_process_group(ProcessGroup group) noexcept {
  for (Slot& slot : table) {
    ProcessGroup expected = group;
    if (slot.load(std::memory_order_relaxed) == group && slot.compare_exchange_strong(expected, 0)) return;
  }
}

void signal_process_groups(int signal) noexcept {
  int saved_errno = errno;  // the interrupted code may be about to read it
  for (Slot& slot : table) {
    ProcessGroup group = slot.load();
    // Never 0 or -1 after the cast: those would signal this process's own
    // group or every process.
    if (group > 0 && group <= std::numeric_limits<pid_t>::max()) (void)::kill(static_cast<pid_t>(-group), signal);
  }
  errno = saved_errno;
}

}  // namespace platform
