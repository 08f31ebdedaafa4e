#include "platform/this_process/interrupts.hpp"

#include <atomic>

#include "platform/windows_api.hpp"

namespace platform {
namespace {

// What a console program ends with when Ctrl-C ends it.
constexpr UINT kControlCExit = 0xC000013A;

std::function<void()>* g_on_interrupt = nullptr;
std::atomic<bool> g_interrupted{false};

// The system calls this on a thread of its own, which is where the clean-up
// may run: the first event runs it and ends the process; later ones wait for
// that.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      break;
    default:
      return FALSE;
  }
  if (g_interrupted.exchange(true)) ::Sleep(INFINITE);
  (*g_on_interrupt)();
  ::ExitProcess(kControlCExit);
}

}  // namespace

void watch_interrupts(std::function<void()> on_interrupt) {
  g_on_interrupt = new std::function<void()>(std::move(on_interrupt));  // for the process's life
  (void)::SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace platform
