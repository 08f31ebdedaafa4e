#include "platform/crash/crash_report.hpp"

#include <atomic>
#include <iterator>
#include <string_view>

#include "platform/crash/detail/crash_gate.hpp"
#include "platform/crash/detail/crash_report_text.hpp"
#include "platform/process/started_programs.hpp"
#include "platform/thread/thread_identity.hpp"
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

// Stack kept back for the handler when a thread overflows its stack.
// Small enough for the smallest worker stacks, ample for the handler.
constexpr ULONG kStackGuarantee = 16 * 1024;

std::atomic<bool> g_installed{false};

void guarantee_stack() {
  ULONG bytes = kStackGuarantee;
  (void)::SetThreadStackGuarantee(&bytes);
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS* pointers) {
  DWORD code = pointers->ExceptionRecord->ExceptionCode;
  const FatalException* fatal = nullptr;
  for (const FatalException& candidate : kFatalExceptions) {
    if (candidate.code == code) fatal = &candidate;
  }
  bool overflow = code == EXCEPTION_STACK_OVERFLOW;
  if (!overflow && fatal == nullptr) return EXCEPTION_CONTINUE_SEARCH;

  switch (claim_crash_report(::GetCurrentThreadId())) {
    case ReportTurn::Report:
      break;
    case ReportTurn::NotFirst:
      ::Sleep(INFINITE);  // the first report ends the process
      [[fallthrough]];
    case ReportTurn::Again:
      ::TerminateProcess(::GetCurrentProcess(), code);
  }
  write_crash_report(current_thread_name_signal_safe(), overflow ? std::string_view() : fatal->name, code, true);
  kill_started_programs();
  ::TerminateProcess(::GetCurrentProcess(), code);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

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
