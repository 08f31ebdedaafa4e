#pragma once
// Who the current thread is, as failure reports name it.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
// "main" on the process's main thread, "<unnamed>" on a thread that was
// never named.
std::string current_thread_name();
// The same name for a signal handler: no allocation, no lock.
std::string_view current_thread_name_signal_safe() noexcept;
// Names the current thread (kept in full; the OS name is a truncated copy).
// The name is not copied: it must stay valid while the thread runs.
void set_current_thread_name(std::string_view name);
// The OS's id of the current thread; a process-unique number from 1 up when
// the OS gives none.
std::uint64_t current_thread_id();
}  // namespace platform
