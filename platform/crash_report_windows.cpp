#include "platform/crash_report.hpp"

namespace platform {
// Not yet on Windows: a fault ends the process through the system's own
// error reporting. A vectored exception handler would report it here by the
// thread's name, as the POSIX signal handlers do.
bool crash_report_available() noexcept { return false; }
void install_crash_report() {}
ThreadCrashScope::ThreadCrashScope() = default;
ThreadCrashScope::~ThreadCrashScope() = default;
}  // namespace platform
