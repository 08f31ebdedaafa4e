#include "platform/process/detail/process_groups.hpp"

#include "platform/windows_api.hpp"

namespace platform {

// Windows has no signals: the job and every process in it end, with the
// exit code 128 + signal that a POSIX shell reports for a signalled child.
void signal_process_group(ProcessGroup group, int signal) noexcept {
  (void)::TerminateJobObject(reinterpret_cast<HANDLE>(group), static_cast<UINT>(128 + signal));
}

}  // namespace platform
