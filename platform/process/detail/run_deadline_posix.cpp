#include "platform/process/detail/run_deadline_posix.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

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
bool wait_for_all(std::array<pollfd, 3>& fds, Clock::time_point deadline) {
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

// Ends the run at its limit: first its process group, gently, then whatever
// still holds its pipes.
void end_at_limit(pid_t pid, int pidfd, int out_read, int err_read) {
  (void)::kill(-pid, SIGTERM);
  if (pidfd >= 0) {
    std::array<pollfd, 3> fds{{{pidfd, POLLIN, 0}, {out_read, 0, 0}, {err_read, 0, 0}}};
    (void)wait_for_all(fds, Clock::now() + kGrace);
  }
  // Also when all seemed over: a process of the group that let go of the
  // pipes may still be running.
  (void)::kill(-pid, SIGKILL);
  (void)::kill(pid, SIGKILL);  // should it have moved to another group
  const int read_ends[] = {out_read, err_read};
  kill_pipe_holders(read_ends);
}

}  // namespace

Result<bool> wait_within(pid_t pid, int out_read, int err_read, std::chrono::nanoseconds limit) {
  const Clock::time_point now = Clock::now();
  // A limit of centuries means none: no overflow past the clock's end.
  const Clock::time_point deadline = limit < Clock::time_point::max() - now ? now + limit : Clock::time_point::max();
  // Through syscall(): glibc 2.36 declares pidfd_open without C linkage.
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    IoError error = IoError::last_os_error();
    end_at_limit(pid, -1, out_read, err_read);
    return error;
  }
  // Events 0 for the pipes: poll reports a hang-up whatever is asked for,
  // and the reader threads take the data.
  std::array<pollfd, 3> fds{{{pidfd, POLLIN, 0}, {out_read, 0, 0}, {err_read, 0, 0}}};
  bool in_time = wait_for_all(fds, deadline);
  if (!in_time) end_at_limit(pid, pidfd, out_read, err_read);
  ::close(pidfd);
  return !in_time;
}

}  // namespace platform
