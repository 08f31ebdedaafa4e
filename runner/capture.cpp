// Placeholder; replaced by the full capture.
#include "runner/capture.hpp"

namespace runner {
namespace {
thread_local CaptureTarget t_target;
}
CaptureTarget capture_target() { return t_target; }
void set_capture_target(CaptureTarget target) { t_target = std::move(target); }
void install_stream_capture() {}
std::thread spawn_thread(std::function<void()> fn) {
  // Copied on the calling thread: t_target is thread-local, so the new thread would otherwise
  // begin with its own default-constructed one.
  return std::thread([target = t_target, fn = std::move(fn)] {
    t_target = target;
    fn();
  });
}
}  // namespace runner
