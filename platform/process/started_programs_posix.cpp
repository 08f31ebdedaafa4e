#include "platform/process/started_programs.hpp"

#include <signal.h>

#include "platform/process/descendants.hpp"
#include "platform/process/detail/process_gate.hpp"
#include "platform/process/detail/process_groups.hpp"

namespace platform {

void kill_started_programs() noexcept {
  signal_process_groups(SIGKILL);
  // What left the groups, or outlived a group that is no longer tracked.
  end_descendants();
}

void end_started_programs_for_good() {
  close_process_start();
  kill_started_programs();
}

}  // namespace platform
