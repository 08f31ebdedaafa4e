#include "platform/process/started_programs.hpp"

#include <signal.h>

#include "platform/process/descendants.hpp"
#include "platform/process/detail/process_gate.hpp"
#include "platform/process/detail/process_groups.hpp"
#include "platform/process/detail/reaper_factory_posix.hpp"

namespace platform {

void prepare_program_starts() noexcept { start_reaper_factory(); }

void finish_program_starts() noexcept { let_go_of_reaper_factory(); }

void kill_started_programs() noexcept {
  signal_process_groups(SIGKILL);
  // The factory is no tool's, and a child that would make the sweep below
  // look through every process on the system.
  end_reaper_factory();
  // What left the groups, or outlived a group that is no longer tracked.
  end_descendants();
}

void end_started_programs_for_good() {
  close_process_start();
  kill_started_programs();
}

}  // namespace platform
