#pragma once
// A fault that ends the process (a stack overflow, an invalid memory access,
// an illegal instruction, an arithmetic trap) is reported on standard error
// by the name of the thread it hit:
//
//   thread '<name>' has overflowed its stack
//   thread '<name>' received a fatal signal: SIGSEGV (11)
//
// followed by a line saying that the run is aborted. The process groups of
// tool runs still in flight are killed (started_programs.hpp), any handler
// that was installed before is called, and the process ends with the abort
// signal. The handler allocates nothing and takes no lock; sandbox folders
// are left behind, as nothing can remove them safely at that point.

namespace platform {

// False in builds whose sanitizer keeps its own handlers for these faults
// (AddressSanitizer, ThreadSanitizer); install_crash_report then does
// nothing.
bool crash_report_available() noexcept;

// Installs the handlers, once per process (later calls do nothing), and gives
// the calling thread an alternate signal stack. Other threads get theirs by
// holding a ThreadCrashScope.
void install_crash_report();

// Held by a thread for its whole life, from its first step: once the report
// is installed, it gives the thread an alternate signal stack, so that even a
// stack overflow can be reported. The stack is kept for later threads when
// the thread ends. The thread part knows nothing of crashes: whoever starts a
// thread that may fault hands it one.
class ThreadCrashScope {
 public:
  ThreadCrashScope();
  ~ThreadCrashScope();
  ThreadCrashScope(const ThreadCrashScope&) = delete;
  ThreadCrashScope& operator=(const ThreadCrashScope&) = delete;

 private:
  void* alt_stack_ = nullptr;
};

}  // namespace platform
