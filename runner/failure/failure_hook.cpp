/*
 * Sets up capture for the process, with a terminate handler that prints the dying thread's
 * captured output and then calls the handler it displaced. Installing saves that handler in an
 * atomic, which removal empties and puts back.
 */
#include "runner/failure/failure_hook.hpp"

#include <atomic>
#include <cstdlib>
#include <exception>

#include "platform/console/output.hpp"
#include "runner/failure/capture.hpp"

namespace runner {
namespace {
std::atomic<std::terminate_handler> g_previous{nullptr};

[[noreturn]] void show_captured_then_terminate() {
  // Held to the end: the runtime's report follows without other console
  // output in between.
  auto console = hold_console();
  if (CaptureTarget target = capture_target()) {
    (void)platform::write_all(platform::Stream::Out, target->contents());
  }
  std::terminate_handler previous = g_previous.load();
  if (previous != nullptr) previous();
  std::abort();
}
}  // namespace

void install_capture_hooks() {
  install_stream_capture();
  set_spawn_hook(true);
  std::terminate_handler previous = std::set_terminate(show_captured_then_terminate);
  // A second install gets this same handler back; storing it would make the handler call itself
  // without end.
  if (previous != show_captured_then_terminate) g_previous.store(previous);
}

void remove_failure_hook() {
  std::terminate_handler previous = g_previous.exchange(nullptr);
  if (previous != nullptr) std::set_terminate(previous);
}

}  // namespace runner
