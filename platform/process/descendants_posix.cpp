#include "platform/process/descendants.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process/detail/proc_scan_posix.hpp"

namespace platform {
namespace {

// Bounds the sweep should a child refuse to die (one stuck in the kernel):
// every pass reaps at least one child otherwise.
constexpr int kMaxPasses = 1 << 16;

// The children killed in one pass that the pass waits for; the others are
// killed all the same, and waited for in a later pass.
constexpr int kWaitedPerPass = 256;

struct Sweep {
  pid_t self;
  int children;
  pid_t killed[kWaitedPerPass];
};

void kill_child(const ProcessFacts& facts, void* context) {
  auto& sweep = *static_cast<Sweep*>(context);
  if (facts.parent != sweep.self) return;
  // Its group only when it leads one, never this process's own.
  if (facts.group == facts.pid) (void)::kill(-facts.pid, SIGKILL);
  // Waited for only when it was signalled: one that may not be (another
  // user's) would be waited for as long as it chose to run.
  if (::kill(facts.pid, SIGKILL) != 0) return;
  if (sweep.children < kWaitedPerPass) sweep.killed[sweep.children] = facts.pid;
  ++sweep.children;
}

// Whether this process has a child, running or not yet reaped. Every
// descendant left running has one as its ancestor here (orphans are adopted),
// so with none there is nothing to look for among all the system's processes.
bool has_child() noexcept {
  siginfo_t info{};
  int waited;
  do waited = ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT); while (waited < 0 && errno == EINTR);
  return waited == 0;
}

}  // namespace

void adopt_orphaned_descendants() { (void)::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0); }

void end_descendants() noexcept {
  const int saved_errno = errno;
  Sweep sweep{::getpid(), 0, {}};
  for (int pass = 0; pass < kMaxPasses && has_child(); ++pass) {
    sweep.children = 0;
    for_each_process(kill_child, &sweep);
    if (sweep.children == 0) break;
    // Each killed child, once it has ended, has handed its own over; one
    // that another thread reaped meanwhile (its own run's child) is gone
    // at once. Waiting for any child instead could wait for ever for one
    // handed over after the look at /proc, which nothing has killed.
    for (int i = 0; i < sweep.children && i < kWaitedPerPass; ++i) {
      siginfo_t info{};
      while (::waitid(P_PID, static_cast<id_t>(sweep.killed[i]), &info, WEXITED) < 0 && errno == EINTR) {
      }
    }
    // Then every other that is already gone.
    siginfo_t info{};
    do {
      info.si_pid = 0;
    } while (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG) == 0 && info.si_pid != 0);
  }
  errno = saved_errno;
}

}  // namespace platform
