/*
 * Names the thread first, so `fn` already runs under it, then catches whatever `fn` throws.
 */
#include "platform/thread/detail/thread_start.hpp"

#include "platform/thread/thread_identity.hpp"

namespace platform {

void run_thread(ThreadStart& start) {
  set_current_thread_name(start.name);
  try {
    start.fn();
  } catch (...) {
    start.failed = true;
  }
}

}  // namespace platform
