#include "platform/process/detail/run_deadline_posix.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

#include "platform/process/detail/pipe_holders_posix.hpp"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Time a terminated group gets to end by itself before it is killed.
constexpr std::chrono::milliseconds kGrace{1000};

// Waits for what `fds` still watches to happen (the pidfd readable: the
// child exited; a pipe hung up: no writer left), each struck off as it does,
// until none is left or `deadline` passes. True when none is left.
template <std::size_t N>
bool wait_for_all(std::array<pollfd, N>& fds, Clock::time_point deadline) {
  while (true) {
    nfds_t waiting = 0;
    for (const pollfd& p : fds) waiting += p.fd >= 0;
    if (waiting == 0) return true;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(left, INT_MAX)));
    if (ready < 0 && errno != EINTR) return false;
    for (pollfd& p : fds) {
      if (p.fd >= 0 && p.revents != 0) p.fd = -1;
    }
  }
}

}  // namespace

Result<Handle> open_pidfd(pid_t pid) {
  // Through syscall(): glibc 2.36 declares pidfd_open without C linkage.
  Handle pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  if (!pidfd.valid()) return IoError::last_os_error();
  return pidfd;
}

bool exits_by(int pidfd, Clock::time_point deadline) {
  std::array<pollfd, 1> fds{{{pidfd, POLLIN, 0}}};
  return wait_for_all(fds, deadline);
}

void end_at_limit(pid_t pid, int pidfd, std::span<const int> read_ends) noexcept {
  (void)::kill(-pid, SIGTERM);
  if (pidfd >= 0) {
    // Events 0 for the pipes: poll reports a hang-up whatever is asked for,
    // and the reader threads take the data.
    std::array<pollfd, 3> fds{{{pidfd, POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}}};
    for (std::size_t i = 0; i < read_ends.size() && i + 1 < fds.size(); ++i) fds[i + 1].fd = read_ends[i];
    (void)wait_for_all(fds, Clock::now() + kGrace);
  }
  // Also when all seemed over: a process of the group that let go of the
  // pipes may still be running.
  (void)::kill(-pid, SIGKILL);
  (void)::kill(pid, SIGKILL);  // should it have moved to another group
  kill_pipe_holders(read_ends);
}

}  // namespace platform
