#include "platform/process/detail/reaper_factory_posix.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/process/detail/spawn_setup_posix.hpp"

namespace platform {
namespace {

// The largest request: a Unix socket takes a message about as large as its
// send buffer (208 KiB by default), and a tool whose arguments and
// environment are larger still starts, with a reaper forked by the run.
constexpr std::size_t kMaxRequest = 192 * 1024;

// The descriptors a request carries: the reaper's end of the channel, then
// the tool's standard streams that are there.
constexpr int kMaxDescriptors = 4;

// How a request begins; the strings follow, each ending with a NUL: the
// program, the working folder, the arguments, the environment.
struct RequestHead {
  std::uint32_t argc;
  std::uint32_t envc;
  std::uint8_t has_stream[3];
};

// The factory's process id (0: none) and the run's end of its socket; set
// once before any thread runs, the process id taken back at the end.
std::atomic<pid_t> g_factory{0};
int g_requests = -1;

// The reaper of one request, in a child of the factory, which has one
// thread: the C library's allocator may be used here.
void reap_for(const char* bytes, std::size_t size, const int* fds, int children) noexcept {
  RequestHead head;
  std::memcpy(&head, bytes, sizeof head);
  const char* at = bytes + sizeof head;
  const char* const end = bytes + size;
  auto next = [&]() -> char* {
    const char* s = at;
    at += std::strlen(at) + 1;
    return const_cast<char*>(s);
  };
  const int channel = fds[0];
  int streams[3];
  for (int i = 0, fd = 1; i < 3; ++i) streams[i] = head.has_stream[i] != 0 ? fds[fd++] : -1;
  const char* program = next();
  const char* working_dir = next();
  std::vector<char*> argv, envp;
  for (std::uint32_t i = 0; i < head.argc && at < end; ++i) argv.push_back(next());
  for (std::uint32_t i = 0; i < head.envc && at < end; ++i) envp.push_back(next());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  SpawnSetup setup;
  if (const int rc = setup.prepare(streams[0], streams[1], streams[2], working_dir)) {
    say_not_started(channel, rc);
    for (int fd : streams) {
      if (fd >= 0) ::close(fd);
    }
    return;
  }
  const ReaperPlan plan{program, argv.data(), envp.data(), setup.actions(), setup.attr(),
                        streams[0], streams[1], streams[2]};
  keep_tool_run(plan, channel, children);
}

// A request and its descriptors; false when the run has gone.
bool take_request(int requests, char* bytes, std::size_t& size, int* fds, int& count) noexcept {
  iovec io{bytes, kMaxRequest};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxDescriptors)];
  msghdr message{};
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t n;
  do n = ::recvmsg(requests, &message, MSG_CMSG_CLOEXEC); while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  count = 0;
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t carried = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < carried && count < kMaxDescriptors; ++i) {
      std::memcpy(&fds[count++], CMSG_DATA(c) + i * sizeof(int), sizeof(int));
    }
  }
  size = static_cast<std::size_t>(n);
  if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || size < sizeof(RequestHead)) size = 0;
  return true;
}

// Idle reapers wait for requests, each for one of its own, so that no fork
// stands between a run asking for a reaper and its tool starting; a reaper
// whose tool run left nothing behind waits for the next request, so that a
// run of the suite forks a few reapers, not one per tool run. The factory
// forks two at first, for two runs that start at once, and then one
// whenever the last that waited takes a request: reapers come back, and
// forking more than a run has at once would only cost their forks and ends.
constexpr int kFirstReapers = 2;
constexpr int kLeastIdle = 1;

// The reapers, in memory that the factory shares with them: how many wait
// for a request, and each one's process id and whether it waits. A reaper
// tells the factory (a byte over a pipe) only when it leaves fewer than
// two waiting; the factory learns of reapers that ended from SIGCHLD.
struct ReaperTable {
  struct Slot {
    std::atomic<pid_t> pid;
    std::atomic<bool> idle;
  };
  std::atomic<int> idle;
  Slot slots[1024];
};

// A reaper of the factory's, in `slot`: it takes a request from the socket
// that all idle reapers wait on, keeps that tool run and, when nothing of it
// is left, counts itself idle before it says so to the run (so that the
// factory knows it idle before the run's end can come), then waits for the
// next. The end of the socket, when the run has gone or lets go of its
// reapers, ends it.
//
// One without a slot (the table is full: as many runs keep processes that
// they left) keeps a single tool run and exits.
[[noreturn]] void reaper(int requests, int more, ReaperTable& table, ReaperTable::Slot* slot) noexcept {
  // Made a reaper before the request, which then finds it ready.
  const int children = become_reaper();
  static char bytes[kMaxRequest];
  while (true) {
    std::size_t size = 0;
    int fds[kMaxDescriptors];
    int count = 0;
    if (!take_request(requests, bytes, size, fds, count)) ::_exit(0);
    if (slot != nullptr) slot->idle.store(false);
    if (table.idle.fetch_sub(1) - 1 < kLeastIdle) {
      const char word = 'm';
      while (::write(more, &word, 1) < 0 && errno == EINTR) {
      }
    }
    RequestHead head{};
    if (size != 0) std::memcpy(&head, bytes, sizeof head);
    const int wanted = 1 + head.has_stream[0] + head.has_stream[1] + head.has_stream[2];
    // A request that is not whole closes its channel unanswered: the run
    // reads that the reaper ended before the tool started.
    const bool whole = size != 0 && count == wanted && bytes[size - 1] == '\0';
    if (whole) reap_for(bytes, size, fds, children);
    if (slot != nullptr) {
      slot->idle.store(true);
      table.idle.fetch_add(1);
    }
    if (whole) say_done(fds[0]);
    for (int i = 0; i < (whole ? 1 : count); ++i) ::close(fds[i]);
    if (slot == nullptr) ::_exit(0);
  }
}

// The factory's own descriptors, which no reaper keeps.
struct FactoryEnds {
  int requests;
  int more_read, more_write;
  int children;
};

// Forks a reaper into `slot` (null: one of a single run, counted idle until
// it takes its request); false when no process could be made.
bool fork_reaper_into(ReaperTable& table, ReaperTable::Slot* slot, const FactoryEnds& ends) noexcept {
  if (slot != nullptr) slot->idle.store(true);
  table.idle.fetch_add(1);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends.more_read);
    ::close(ends.children);
    reaper(ends.requests, ends.more_write, table, slot);
  }
  if (pid < 0) {  // fewer then; a request waits for one
    if (slot != nullptr) slot->idle.store(false);
    table.idle.fetch_sub(1);
    return false;
  }
  if (slot != nullptr) slot->pid.store(pid);
  return true;
}

// Forks reapers until `wanted` wait.
void make_reapers(ReaperTable& table, const FactoryEnds& ends, int wanted) noexcept {
  for (auto& slot : table.slots) {
    if (table.idle.load() >= wanted) return;
    if (slot.pid.load() == 0 && !fork_reaper_into(table, &slot, ends)) return;
  }
  while (table.idle.load() < wanted) {
    if (!fork_reaper_into(table, nullptr, ends)) return;
  }
}

// Reaps the reapers that ended (at a run's forced end) and frees their slots.
void reap_reapers(ReaperTable& table) noexcept {
  pid_t pid;
  while ((pid = ::waitpid(-1, nullptr, WNOHANG)) > 0 || (pid < 0 && errno == EINTR)) {
    for (auto& slot : table.slots) {
      if (pid > 0 && slot.pid.load() == pid) {
        if (slot.idle.load()) table.idle.fetch_sub(1);
        slot.idle.store(false);
        slot.pid.store(0);
      }
    }
  }
}

[[noreturn]] void factory_main(int requests) noexcept {
  leave_the_harness({requests, -1, -1, -1});
  sigset_t children_ended;
  sigemptyset(&children_ended);
  sigaddset(&children_ended, SIGCHLD);
  (void)::sigprocmask(SIG_SETMASK, &children_ended, nullptr);
  // Out of the run's group: a signal to the run's group is not for it.
  (void)::setpgid(0, 0);
  int more[2];
  if (::pipe2(more, O_CLOEXEC | O_NONBLOCK) != 0) ::_exit(0);
  const FactoryEnds ends{requests, more[0], more[1], ::signalfd(-1, &children_ended, SFD_CLOEXEC | SFD_NONBLOCK)};
  void* shared = ::mmap(nullptr, sizeof(ReaperTable), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED || ends.children < 0) ::_exit(0);
  auto& table = *new (shared) ReaperTable{};

  make_reapers(table, ends, kFirstReapers);
  while (true) {
    make_reapers(table, ends, kLeastIdle);
    // The run's end of the socket closing (its end, or the run letting go
    // of its reapers) hangs the socket up; requests are the reapers' to read.
    pollfd fds[3] = {{requests, POLLRDHUP, 0}, {ends.more_read, POLLIN, 0}, {ends.children, POLLIN, 0}};
    while (::poll(fds, 3, -1) < 0 && errno == EINTR) {
    }
    char drained[64];
    while (::read(ends.more_read, drained, sizeof drained) > 0) {
    }
    signalfd_siginfo info[8];
    while (::read(ends.children, info, sizeof info) > 0) {
    }
    reap_reapers(table);
    if ((fds[0].revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0) break;
  }
  // The idle ones end at the socket's end too; waited for, so that the run
  // that lets go of the factory is left with no child of it. Those still
  // keeping a tool run end when the run lets go of them.
  for (auto& slot : table.slots) {
    const pid_t pid = slot.pid.load();
    if (pid == 0 || !slot.idle.load()) continue;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ::_exit(0);
}

void append(std::string& request, const char* s) { request.append(s, std::strlen(s) + 1); }

}  // namespace

void start_reaper_factory() noexcept {
  if (g_factory.load() != 0) return;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    factory_main(ends[1]);
  }
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    return;
  }
  g_requests = ends[0];
  g_factory.store(pid);
}

void let_go_of_reaper_factory() noexcept {
  if (g_factory.load() == 0) return;
  const int saved_errno = errno;
  // The socket's descriptor stays: a request still being sent fails as a
  // request to a factory that has gone, and the run forks its reaper.
  (void)::shutdown(g_requests, SHUT_RDWR);
  errno = saved_errno;
}

void end_reaper_factory() noexcept {
  let_go_of_reaper_factory();
  const pid_t pid = g_factory.exchange(0);
  if (pid == 0) return;
  const int saved_errno = errno;
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  errno = saved_errno;
}

std::optional<Result<Reaper>> reaper_from_factory(const ToolImage& image) {
  if (g_factory.load() == 0) return std::nullopt;
  RequestHead head{};
  std::string request(sizeof head, '\0');
  append(request, image.program);
  append(request, image.working_dir);
  for (char* const* a = image.argv; *a != nullptr; ++a, ++head.argc) append(request, *a);
  for (char* const* e = image.envp; *e != nullptr; ++e, ++head.envc) append(request, *e);
  if (request.size() > kMaxRequest) return std::nullopt;

  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return IoError::last_os_error();
  Handle ours(ends[0]), theirs(ends[1]);
  int fds[kMaxDescriptors] = {theirs.get()};
  int count = 1;
  const int streams[3] = {image.in, image.out, image.err};
  for (int i = 0; i < 3; ++i) {
    head.has_stream[i] = streams[i] >= 0 ? 1 : 0;
    if (streams[i] >= 0) fds[count++] = streams[i];
  }
  std::memcpy(request.data(), &head, sizeof head);

  iovec io{request.data(), request.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxDescriptors)]{};
  msghdr message{};
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = CMSG_SPACE(sizeof(int) * static_cast<std::size_t>(count));
  cmsghdr* c = CMSG_FIRSTHDR(&message);
  c->cmsg_level = SOL_SOCKET;
  c->cmsg_type = SCM_RIGHTS;
  c->cmsg_len = CMSG_LEN(sizeof(int) * static_cast<std::size_t>(count));
  std::memcpy(CMSG_DATA(c), fds, sizeof(int) * static_cast<std::size_t>(count));
  ssize_t sent;
  do sent = ::sendmsg(g_requests, &message, MSG_NOSIGNAL); while (sent < 0 && errno == EINTR);
  // A factory that has gone, or a request larger than the socket takes: the
  // run forks the reaper itself.
  if (sent < 0) return std::nullopt;
  return Result<Reaper>(Reaper{0, std::move(ours)});
}

}  // namespace platform
