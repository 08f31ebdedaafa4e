/*
 * Tracks a group by swapping its id into the first free slot, forgets it by swapping zero back,
 * and signals by walking the whole array.
 */
#include "platform/process/detail/process_groups.hpp"

#include <array>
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
    // The exchange settles races: a thread that loses the slot tries the next.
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
  for (Slot& slot : table) {
    // Loaded once, so the value tested is the one signalled.
    ProcessGroup group = slot.load();
    if (group != 0) signal_process_group(group, signal);
  }
}

}  // namespace platform
