#include "platform/process/started_programs.hpp"

#include <signal.h>

#include "platform/process/detail/process_gate.hpp"
#include "platform/process/detail/process_groups.hpp"

namespace platform {
namespace {

// The signal number given to the jobs of a crashed run: they end with exit
// code 137, as a POSIX shell reports a killed child.
constexpr int kKill = 9;

}  // namespace

// Each tool run starts its own process in a job object of its own.
void prepare_program_starts() noexcept {}
void finish_program_starts() noexcept {}

// Ending the job objects ends every process in them.
void kill_started_programs() noexcept { signal_process_groups(kKill); }

void end_started_programs_for_good() {
  close_process_start();
  signal_process_groups(SIGTERM);
}

}  // namespace platform
