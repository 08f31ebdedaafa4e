#include "platform/crash/crash_report.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/crash/detail/crash_gate.hpp"
#include "platform/crash/detail/crash_report_text.hpp"
#include "platform/process/started_programs.hpp"
#include "platform/thread/thread_identity.hpp"

namespace platform {
namespace {

struct FatalSignal {
  int number;
  std::string_view name;
};
const FatalSignal kFatalSignals[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"}};
constexpr std::size_t kSignalCount = std::size(kFatalSignals);

// Sizes read once, before the handlers go in: the handler reads them, and
// every thread start would otherwise ask the system again (SIGSTKSZ may be a
// call to sysconf).
std::size_t g_page_size = 0;
std::size_t g_alt_stack_bytes = 0;  // room for the handler and for a handler it chains to

// The dispositions found at installation, for chaining. Written before the
// handlers are installed, read only by them.
struct sigaction g_previous[kSignalCount];
std::atomic<bool> g_installing{false};
// Set once the sizes are known and the handlers are in.
std::atomic<bool> g_installed{false};

// The stack pointer of the interrupted code, or 0 where this build does not
// know where the context keeps it.
std::uintptr_t stack_pointer_of(const void* context) {
  if (context == nullptr) return 0;
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__i386__)
  return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_ESP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(uc->uc_mcontext.sp);
#else
  (void)uc;
  return 0;
#endif
}

// A stack overflow faults on the guard below the stack, right at the stack
// pointer: a push or call just under it, a probe or store of a new frame
// just above it (frames larger than a page are probed page by page). Any
// other access that close to the stack pointer is valid stack memory, so a
// fault within a page of it is an overflow, on any thread, without asking
// each thread where its stack lies.
bool is_stack_overflow(std::uintptr_t address, std::uintptr_t stack_pointer) {
  if (stack_pointer == 0) return false;
  const std::uintptr_t distance = address > stack_pointer ? address - stack_pointer : stack_pointer - address;
  return distance < g_page_size;
}

// Alternate stacks of ended threads, kept for the next ones: mapping and
// unmapping one per thread would cost more than the rest of a short test.
std::atomic<void*> g_spare_stacks[64];

// An alternate stack's mapping: a guard page, then the stack.
std::size_t alt_mapping_bytes() { return g_page_size + g_alt_stack_bytes; }

void* take_alt_stack() {
  for (auto& spare : g_spare_stacks) {
    if (spare.load(std::memory_order_relaxed) == nullptr) continue;
    if (void* map = spare.exchange(nullptr)) return map;
  }
  void* map = ::mmap(nullptr, alt_mapping_bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (map == MAP_FAILED) return nullptr;
  (void)::mprotect(map, g_page_size, PROT_NONE);
  return map;
}

void give_back_alt_stack(void* map) {
  for (auto& spare : g_spare_stacks) {
    void* expected = nullptr;
    if (spare.load(std::memory_order_relaxed) == nullptr && spare.compare_exchange_strong(expected, map)) return;
  }
  ::munmap(map, alt_mapping_bytes());
}

// Gives the calling thread an alternate signal stack. Nothing when the
// memory cannot be had: a fault is then still reported, except an overflow
// of the thread's stack.
void* add_alt_stack() {
  void* map = take_alt_stack();
  if (map == nullptr) return nullptr;
  stack_t stack{};
  stack.ss_sp = static_cast<char*>(map) + g_page_size;
  stack.ss_size = g_alt_stack_bytes;
  if (::sigaltstack(&stack, nullptr) != 0) {
    give_back_alt_stack(map);
    return nullptr;
  }
  return map;
}

[[noreturn]] void abort_process() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(SIGABRT, &default_action, nullptr);
  sigset_t abort_only;
  sigemptyset(&abort_only);
  sigaddset(&abort_only, SIGABRT);
  ::sigprocmask(SIG_UNBLOCK, &abort_only, nullptr);
  ::raise(SIGABRT);
  ::_exit(128 + SIGABRT);  // only if the signal could not end the process
}

void call_previous(std::size_t index, int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = g_previous[index];
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  }
}

void on_fatal_signal(int signal, siginfo_t* info, void* context) {
  switch (claim_crash_report(static_cast<std::uint64_t>(::syscall(SYS_gettid)))) {
    case ReportTurn::Report:
      break;
    case ReportTurn::Again:
      abort_process();
    case ReportTurn::NotFirst:
      while (true) ::pause();  // the first report ends the process
  }
  std::size_t index = 0;
  while (index + 1 < kSignalCount && kFatalSignals[index].number != signal) ++index;

  // Only a fault the kernel raised carries an address; a SIGSEGV that was
  // sent holds the sender's ids in its place.
  bool from_kernel = info != nullptr && info->si_code > 0;
  auto address = reinterpret_cast<std::uintptr_t>(from_kernel ? info->si_addr : nullptr);
  bool overflow = signal == SIGSEGV && from_kernel && is_stack_overflow(address, stack_pointer_of(context));
  write_crash_report(current_thread_name_signal_safe(), overflow ? std::string_view() : kFatalSignals[index].name,
                     static_cast<std::uint32_t>(signal), false);

  kill_started_programs();
  call_previous(index, signal, info, context);
  abort_process();
}

}  // namespace

void install_crash_report() {
  if (!crash_report_available() || g_installing.exchange(true)) return;
  g_page_size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  g_alt_stack_bytes = std::max<std::size_t>(SIGSTKSZ, 64 * 1024);
  (void)add_alt_stack();  // the main thread's, kept for the process's life

  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i].number, nullptr, &g_previous[i]);
  for (const FatalSignal& fatal : kFatalSignals) ::sigaction(fatal.number, &action, nullptr);
  g_installed.store(true);
}

ThreadCrashScope::ThreadCrashScope() {
  if (!g_installed.load()) return;
  alt_stack_ = add_alt_stack();
}

ThreadCrashScope::~ThreadCrashScope() {
  if (alt_stack_ == nullptr) return;
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  ::sigaltstack(&off, nullptr);
  give_back_alt_stack(alt_stack_);
}

}  // namespace platform
