#include "platform/thread/thread_identity.hpp"

#include <atomic>

#include "platform/files/os_string.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {
// Plain pointers: a thread with no destructors to register at its first use
// stays cheap to start.
thread_local const char* t_name = nullptr;
thread_local std::size_t t_name_size = 0;
// Static initialisation runs on the main thread.
const DWORD g_main_thread = ::GetCurrentThreadId();

// SetThreadDescription exists from Windows 10 1607 on, so it is looked up.
void set_os_thread_name(std::string_view name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static const auto set = reinterpret_cast<SetDescription>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (set != nullptr) set(::GetCurrentThread(), wide(name).c_str());
}
}  // namespace

std::string_view current_thread_name_signal_safe() noexcept {
  if (t_name != nullptr) return {t_name, t_name_size};
  if (::GetCurrentThreadId() == g_main_thread) return "main";
  return "<unnamed>";
}

std::string current_thread_name() { return std::string(current_thread_name_signal_safe()); }

void set_current_thread_name(std::string_view name) {
  t_name = name.data();
  t_name_size = name.size();
  set_os_thread_name(name);
}

std::uint64_t current_thread_id() {
  const DWORD tid = ::GetCurrentThreadId();
  if (tid != 0) return tid;
  static std::atomic<std::uint64_t> next{1};
  thread_local std::uint64_t fallback = next.fetch_add(1);
  return fallback;
}
}  // namespace platform
