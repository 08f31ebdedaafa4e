#include "platform/process/detail/process_groups.hpp"

#include <signal.h>

#include <cerrno>
#include <limits>

namespace platform {

void signal_process_group(ProcessGroup group, int signal) noexcept {
  // Never 0 or -1 after the cast: those would signal this process's own
  // group or every process.
  if (group <= 0 || group > std::numeric_limits<pid_t>::max()) return;
  int saved_errno = errno;  // a signal handler's caller may be about to read it
  (void)::kill(static_cast<pid_t>(-group), signal);
  errno = saved_errno;
}

}  // namespace platform
