#pragma once
// Interruptions of the whole process: SIGINT, SIGTERM, SIGHUP and SIGQUIT
// on POSIX; Ctrl-C, Ctrl-Break and closing the console on Windows.

#include <functional>

namespace platform {

// From now on the first interruption runs `on_interrupt` on a thread of its
// own (never inside a signal handler), and then ends the process the way the
// interruption would have: on POSIX by the signal's default action, on
// Windows with exit code 0xC000013A. Once per process, before any other
// thread starts: on POSIX the calling thread blocks the signals, and every
// thread started later inherits that.
void watch_interrupts(std::function<void()> on_interrupt);

}  // namespace platform
