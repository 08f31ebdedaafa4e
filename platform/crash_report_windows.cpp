#include "platform/crash_report.hpp"

#include <atomic>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/process_groups.hpp"
#include "platform/thread_identity.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

struct FatalException {
  DWORD code;
  std::string_view name;
};
const FatalException kFatalExceptions[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
};

constexpr std::string_view kAbortedLine = "fatal error: the test run is aborted\n";

// The signal number given to tool jobs: they end with exit code 137, as a
// POSIX shell reports a killed child.
constexpr int kKill = 9;

// Stack kept back for the handler when a thread overflows its stack.
// Small enough for the smallest worker stacks, ample for the handler.
constexpr ULONG kStackGuarantee = 16 * 1024;

std::atomic<bool> g_installed{false};
// The id of the thread writing the report, 0 before any fault.
std::atomic<DWORD> g_reporter{0};

void guarantee_stack() {
  ULONG bytes = kStackGuarantee;
  (void)::SetThreadStackGuarantee(&bytes);
}

// The report, built in a fixed buffer and written in one call when it fits.
class ReportText {
 public:
  void add(std::string_view text) {
    while (!text.empty()) {
      if (used_ == sizeof bytes_) flush();
      std::size_t n = std::min(text.size(), sizeof bytes_ - used_);
      std::memcpy(bytes_ + used_, text.data(), n);
      used_ += n;
      text.remove_prefix(n);
    }
  }
  void add_hex(DWORD value) {
    char digits[10] = {'0', 'x'};
    for (int i = 0; i < 8; ++i) digits[2 + i] = "0123456789abcdef"[(value >> (28 - 4 * i)) & 0xf];
    add(std::string_view(digits, sizeof digits));
  }
  void flush() {
    HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    const char* next = bytes_;
    while (err != nullptr && err != INVALID_HANDLE_VALUE && next < bytes_ + used_) {
      DWORD written = 0;
      if (!::WriteFile(err, next, static_cast<DWORD>(bytes_ + used_ - next), &written, nullptr) || written == 0) break;
      next += written;
    }
    used_ = 0;
  }

 private:
  char bytes_[1024];
  std::size_t used_ = 0;
};

LONG CALLBACK on_exception(EXCEPTION_POINTERS* pointers) {
  DWORD code = pointers->ExceptionRecord->ExceptionCode;
  const FatalException* fatal = nullptr;
  for (const FatalException& candidate : kFatalExceptions) {
    if (candidate.code == code) fatal = &candidate;
  }
  bool overflow = code == EXCEPTION_STACK_OVERFLOW;
  if (!overflow && fatal == nullptr) return EXCEPTION_CONTINUE_SEARCH;

  DWORD self = ::GetCurrentThreadId();
  DWORD first = 0;
  if (!g_reporter.compare_exchange_strong(first, self)) {
    if (first != self) ::Sleep(INFINITE);  // the first report ends the process
    ::TerminateProcess(::GetCurrentProcess(), code);
  }
  ReportText report;
  report.add("\nthread '");
  report.add(current_thread_name_signal_safe());
  if (overflow) {
    report.add("' has overflowed its stack\n");
  } else {
    report.add("' received a fatal signal: ");
    report.add(fatal->name);
    report.add(" (");
    report.add_hex(code);
    report.add(")\n");
  }
  report.add(kAbortedLine);
  report.flush();
  signal_process_groups(kKill);
  ::TerminateProcess(::GetCurrentProcess(), code);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool crash_report_available() noexcept {
#if defined(JUX_SANITIZED)
  return false;
#else
  return true;
#endif
}

void install_crash_report() {
  if (!crash_report_available() || g_installed.exchange(true)) return;
  guarantee_stack();
  // The first read of a thread-local may allocate its slot: done here, not in the handler.
  (void)current_thread_name_signal_safe();
  ::AddVectoredExceptionHandler(1, on_exception);
}

ThreadCrashScope::ThreadCrashScope() {
  if (g_installed.load()) guarantee_stack();
}

ThreadCrashScope::~ThreadCrashScope() = default;

}  // namespace platform
