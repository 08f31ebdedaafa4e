// Installs a SIGSEGV handler of its own, then the crash report over it, and
// faults on a thread named "worker": the report comes first, then the old
// handler's line, then the abort.
#include <signal.h>
#include <unistd.h>

#include "platform/crash/crash_report.hpp"
#include "platform/thread/thread.hpp"

namespace {
int* volatile null_pointer = nullptr;

void previous_handler(int, siginfo_t*, void*) {
  static const char line[] = "previous handler\n";
  (void)::write(STDERR_FILENO, line, sizeof line - 1);
}
}  // namespace

int main() {
  struct sigaction action {};
  action.sa_sigaction = previous_handler;
  action.sa_flags = SA_SIGINFO;
  ::sigaction(SIGSEGV, &action, nullptr);
  platform::install_crash_report();
  auto worker = platform::start_thread("worker", [] {
    platform::ThreadCrashScope crash_scope;
    *null_pointer = 1;
  });
  if (worker) worker.value().join();
  return 3;
}
