#include "platform/process/detail/reaper_posix.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/process/descendants.hpp"

namespace platform {
namespace {

void say(int channel, ReaperNews::Kind kind, std::int32_t code = 0, std::int32_t value = 0) noexcept {
  const ReaperNews news{kind, code, value};
  // A process that has gone reads nothing, and that is no death by SIGPIPE.
  while (::send(channel, &news, sizeof news, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

// Kills the tool's group while the tool is not reaped (its id is still its
// own), then every child with the group it leads, level by level, and ends.
[[noreturn]] void end_all(pid_t tool_group) noexcept {
  if (tool_group > 0) (void)::kill(-tool_group, SIGKILL);
  end_descendants();
  ::_exit(0);
}

// Waits for the channel to say something (or close) or for a child to end.
// True when the channel did.
bool wait_for(int channel, int children) noexcept {
  std::array<pollfd, 2> fds{{{channel, POLLIN, 0}, {children, POLLIN, 0}}};
  while (::poll(fds.data(), fds.size(), -1) < 0) {
    if (errno != EINTR) return true;  // cannot wait: as if told to end
  }
  if (fds[1].revents != 0) {
    signalfd_siginfo info[16];
    (void)::read(children, info, sizeof info);
  }
  return fds[0].revents != 0;
}

// A message or the channel's end; true when the end.
bool channel_ended(int channel) noexcept {
  char word = 0;
  ssize_t n;
  do n = ::recv(channel, &word, 1, 0); while (n < 0 && errno == EINTR);
  return n <= 0 || word != kReapWord;
}

}  // namespace

void leave_the_harness(std::array<int, 4> keep) noexcept {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) (void)::signal(signal, SIG_DFL);
  }
  std::sort(keep.begin(), keep.end());
  unsigned from = 0;
  for (int fd : keep) {
    if (fd < 0) continue;
    if (static_cast<unsigned>(fd) > from) (void)::close_range(from, static_cast<unsigned>(fd) - 1, 0);
    from = static_cast<unsigned>(fd) + 1;
  }
  (void)::close_range(from, ~0U, 0);
}

int become_reaper() noexcept {
  sigset_t children_ended;
  sigemptyset(&children_ended);
  sigaddset(&children_ended, SIGCHLD);
  (void)::sigprocmask(SIG_SETMASK, &children_ended, nullptr);
  (void)::setpgid(0, 0);
  (void)::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
  return ::signalfd(-1, &children_ended, SFD_CLOEXEC);
}

void keep_tool_run(const ReaperPlan& plan, int channel, int children) noexcept {
  // posix_spawn makes system calls only (it clones and executes), on the
  // attributes and file actions made before the fork.
  pid_t tool = 0;
  const int started = ::posix_spawn(&tool, plan.program, plan.actions, plan.attr, plan.argv, plan.envp);
  for (int fd : {plan.in, plan.out, plan.err}) {
    if (fd >= 0) ::close(fd);
  }
  if (started != 0) {
    say_not_started(channel, started);
    return;
  }
  say(channel, ReaperNews::Started, 0, tool);
  if (children < 0) end_all(tool);

  // The tool's exit, left unreaped until the word: until then its id is
  // its own and this process may still signal its group.
  while (true) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(tool), &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno != EINTR) {
      end_all(tool);
    }
    if (info.si_pid == tool) {
      say(channel, ReaperNews::Exited, info.si_code, info.si_status);
      break;
    }
    if (wait_for(channel, children)) end_all(tool);
  }
  if (channel_ended(channel)) end_all(tool);
  while (::waitpid(tool, nullptr, 0) < 0 && errno == EINTR) {
  }

  // Then whatever the tool left, until it has all ended or this process
  // lets go.
  bool told = false;
  while (true) {
    siginfo_t info;
    int reaped;
    do {
      info.si_pid = 0;
      reaped = ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG);
    } while ((reaped == 0 && info.si_pid != 0) || (reaped < 0 && errno == EINTR));
    if (reaped < 0) return;  // no child left
    if (!told) {
      say(channel, ReaperNews::Lingers);
      told = true;
    }
    if (wait_for(channel, children)) end_all(0);
  }
}

void say_not_started(int channel, int error) noexcept { say(channel, ReaperNews::NotStarted, 0, error); }

void say_done(int channel) noexcept { say(channel, ReaperNews::Done); }

void end_reaper(pid_t& pid, Handle& channel) noexcept {
  if (pid != 0) {
    channel.reset();
    // Gone already when the end of the run swept this process's children.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid = 0;
    return;
  }
  if (!channel.valid()) return;
  // The reaper reads the end of the channel, ends all it keeps and exits,
  // and only then does its side close.
  (void)::shutdown(channel.get(), SHUT_WR);
  ReaperNews news;
  while (read_news(channel.get(), news)) {
  }
  channel.reset();
}

Result<Reaper> fork_reaper(const ReaperPlan& plan) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return IoError::last_os_error();
  Handle ours(ends[0]), theirs(ends[1]);
  const pid_t pid = ::fork();
  if (pid < 0) return IoError::last_os_error();
  if (pid == 0) {
    // Nor is this process's mask the reaper's (become_reaper sets it).
    leave_the_harness({theirs.get(), plan.in, plan.out, plan.err});
    const int children = become_reaper();
    keep_tool_run(plan, theirs.get(), children);
    say_done(theirs.get());
    ::_exit(0);
  }
  return Reaper{pid, std::move(ours)};
}

bool read_news(int channel, ReaperNews& news) {
  ssize_t n;
  do n = ::recv(channel, &news, sizeof news, 0); while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof news);
}

}  // namespace platform
