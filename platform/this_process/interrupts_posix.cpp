#include "platform/this_process/interrupts.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

namespace platform {
namespace {

sigset_t interrupt_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, signal);
  return set;
}

// The watcher's whole life: the first signal, the caller's clean-up, then
// the signal again with its default action, which ends the process (SIGQUIT's
// with a core dump where the core limit allows one: it shows every other
// thread where the quit found it).
[[noreturn]] void watch(const sigset_t& set, const std::function<void()>& on_interrupt) {
  int signal = 0;
  while (::sigwait(&set, &signal) != 0) {
  }
  on_interrupt();
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // not reached: the default action of these signals ends the process
}

}  // namespace

void watch_interrupts(std::function<void()> on_interrupt) {
  sigset_t set = interrupt_signals();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set, on_interrupt = std::move(on_interrupt)] { watch(set, on_interrupt); }).detach();
}

}  // namespace platform
