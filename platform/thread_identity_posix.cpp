/*
 * Gives the calling thread a name and a number on Linux. The name is kept in thread-local storage,
 * and the number is the kernel's thread id.
 */
#include "platform/thread_identity.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <optional>

namespace platform {
namespace {
thread_local std::optional<std::string> t_name;
}

std::string current_thread_name() {
  if (t_name) return *t_name;
  // A process's main thread has a thread id equal to the process id.
  if (static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid()) return "main";
  return "<unnamed>";
}

void set_current_thread_name(std::string_view name) {
  t_name = std::string(name);
  // Linux keeps at most 15 bytes; the full name stays in t_name.
  std::string os_name(name.substr(0, 15));
  ::pthread_setname_np(::pthread_self(), os_name.c_str());
}

std::uint64_t current_thread_id() {
  long tid = ::syscall(SYS_gettid);
  if (tid > 0) return static_cast<std::uint64_t>(tid);
  static std::atomic<std::uint64_t> next{1};
  // Drawn once per thread, so repeated calls agree.
  thread_local std::uint64_t fallback = next.fetch_add(1);
  return fallback;
}
}  // namespace platform
