#include "platform/thread/thread_identity.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace platform {
namespace {
// Plain pointers: a thread with no destructors to register at its first use
// stays cheap to start, and a signal handler can read them.
thread_local const char* t_name = nullptr;
thread_local std::size_t t_name_size = 0;
}  // namespace

std::string_view current_thread_name_signal_safe() noexcept {
  if (t_name != nullptr) return {t_name, t_name_size};
  if (static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid()) return "main";
  return "<unnamed>";
}

std::string current_thread_name() { return std::string(current_thread_name_signal_safe()); }

void set_current_thread_name(std::string_view name) {
  t_name = name.data();
  t_name_size = name.size();
  // Linux keeps at most 15 bytes; the full name stays in t_name.
  char os_name[16] = {};
  name.substr(0, 15).copy(os_name, 15);
  ::pthread_setname_np(::pthread_self(), os_name);
}

std::uint64_t current_thread_id() {
  long tid = ::syscall(SYS_gettid);
  if (tid > 0) return static_cast<std::uint64_t>(tid);
  static std::atomic<std::uint64_t> next{1};
  thread_local std::uint64_t fallback = next.fetch_add(1);
  return fallback;
}
}  // namespace platform
