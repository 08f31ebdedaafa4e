/*
 * Wraps a started thread's function in its crash scope, name and exception barrier.
 */
#include "platform/thread/detail/thread_start.hpp"

#include "platform/crash/crash_report.hpp"
#include "platform/thread/thread_identity.hpp"

namespace platform {

void run_thread(ThreadStart& start) {
  ThreadCrashScope crash_scope;
  set_current_thread_name(start.name);
  try {
    start.fn();
  } catch (...) {
    // An exception leaving the thread's entry function would terminate the whole process.
    start.failed = true;
  }
}

}  // namespace platform
