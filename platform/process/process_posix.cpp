#include "platform/process/process.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/files/detail/fd_write_posix.hpp"
#include "platform/process/detail/pipe_holders_posix.hpp"
#include "platform/process/detail/process_gate.hpp"
#include "platform/process/detail/process_groups.hpp"
#include "platform/process/detail/run_deadline_posix.hpp"
#include "platform/process/detail/run_limit.hpp"
#include "platform/process/detail/stream_capture.hpp"

extern char** environ;

namespace platform {
namespace {

// An owned descriptor, closed once.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

// Both ends close-on-exec and above 2, so that wiring a child's 0, 1 and 2
// can never overwrite another pipe end (when the suite itself started with
// a standard stream closed).
Result<Pipe> make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return IoError::last_os_error();
  Pipe pipe{Fd(fds[0]), Fd(fds[1])};
  for (Fd* end : {&pipe.read, &pipe.write}) {
    if (end->get() > 2) continue;
    int moved = ::fcntl(end->get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0) return IoError::last_os_error();
    *end = Fd(moved);
  }
  return pipe;
}

bool is_executable_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first executable `name` in a directory of PATH (an empty entry is the
// current directory; with PATH unset, the C library's default path).
Result<std::string> find_on_path(const std::string& name) {
  const char* var = std::getenv("PATH");
  std::string_view dirs = var != nullptr ? var : "/bin:/usr/bin";
  while (true) {
    std::size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    std::string candidate = dir.empty() ? name : std::string(dir) + "/" + name;
    if (is_executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return IoError::with_message(IoErrorKind::NotFound, "program not found");
}

// The inherited environment with the overrides applied in order.
std::vector<std::string> child_environment(const Command& command) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const auto& [name, value] : command.env) {
    std::string prefix = name + "=";
    std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(prefix); });
    env.push_back(prefix + value);
  }
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Reads until end of file straight into the capture's room, in reads as
// large as the pipe holds, or until `stop` is seen after a read (a run ended
// at its limit, whose pipes someone may hold for ever).
void drain(int fd, StreamCapture& capture, const std::atomic<bool>& stop) {
  char spill[StreamCapture::kMinRead];
  while (true) {
    std::span<char> room = capture.room(spill);
    ssize_t n = ::read(fd, room.data(), room.size());
    if (n > 0) {
      capture.commit(static_cast<std::size_t>(n));
      if (stop.load(std::memory_order_acquire)) return;
    } else if (n == 0) {
      return;
    } else if (errno != EINTR) {
      capture.read_failed(IoError::last_os_error());
      return;
    }
  }
}

// Fewer wake-ups for a child that writes a lot; the default size is fine too.
void widen(const Fd& fd) { (void)::fcntl(fd.get(), F_SETPIPE_SZ, 1 << 20); }

class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attr_);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // The child gets the three pipe ends as 0, 1 and 2 and nothing else, every
  // signal at its default disposition and nothing blocked, whatever the
  // suite itself ignores, blocks or holds open. It leads a process group of
  // its own, so that everything it starts can be signalled at once.
  int prepare(int in, int out, int err) {
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    if (int rc = ::posix_spawnattr_setsigdefault(&attr_, &all)) return rc;
    if (int rc = ::posix_spawnattr_setsigmask(&attr_, &none)) return rc;
    if (int rc = ::posix_spawnattr_setpgroup(&attr_, 0)) return rc;
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP;
    if (int rc = ::posix_spawnattr_setflags(&attr_, flags)) return rc;
    if (int rc = ::posix_spawn_file_actions_adddup2(&actions_, in, 0)) return rc;
    if (int rc = ::posix_spawn_file_actions_adddup2(&actions_, out, 1)) return rc;
    if (int rc = ::posix_spawn_file_actions_adddup2(&actions_, err, 2)) return rc;
    return ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// Waits for the child to exit and reaps it. Its group leaves the table in
// between, while the unreaped child still holds the group id, so the table
// never names an id that the system may have handed out again.
Result<ExitStatus> wait_for(pid_t pid) {
  siginfo_t info;
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0) {
    if (errno != EINTR) {
      untrack_process_group(pid);
      return IoError::last_os_error();
    }
  }
  untrack_process_group(pid);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) return IoError::last_os_error();
  }
  if (WIFEXITED(wstatus)) return ExitStatus{WEXITSTATUS(wstatus), 0};
  return ExitStatus{std::nullopt, WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0};
}

// The two reader threads, joined on every way out.
class Readers {
 public:
  ~Readers() { join(); }
  Status start(int out_fd, int err_fd, StreamCapture& out, StreamCapture& err) {
    try {
      out_ = std::thread(drain, out_fd, std::ref(out), std::cref(stop_));
      err_ = std::thread(drain, err_fd, std::ref(err), std::cref(stop_));
    } catch (const std::system_error& e) {
      return IoError::os(e.code().value());
    }
    return {};
  }
  // Makes both readers return now, whoever still holds the pipes: the flag,
  // then a byte that wakes a read waiting for data.
  void stop(int out_fd, int err_fd) {
    stop_.store(true, std::memory_order_release);
    wake_reader(out_fd);
    wake_reader(err_fd);
  }
  void join() {
    if (out_.joinable()) out_.join();
    if (err_.joinable()) err_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread out_, err_;
};

// What posix_spawn needs of a command: the program's path (found on PATH
// when asked), its argument vector and its environment.
struct SpawnImage {
  std::string program;
  std::vector<std::string> args;
  std::vector<std::string> env;
};

Result<SpawnImage> spawn_image(const Command& command) {
  SpawnImage image{.program = command.program, .args = {command.program}, .env = child_environment(command)};
  if (command.search_path) {
    auto found = find_on_path(command.program);
    if (!found) return found.error();
    image.program = std::move(found).value();
  }
  image.args.insert(image.args.end(), command.args.begin(), command.args.end());
  return image;
}

}  // namespace

Result<CapturedRun> run_captured(const Command& command) {
  auto image = spawn_image(command);
  if (!image) return image.error();
  const std::string& program = image.value().program;
  std::vector<char*> argv = pointers(image.value().args);
  std::vector<char*> envp = pointers(image.value().env);

  auto in = make_pipe();
  if (!in) return in.error();
  auto out = make_pipe();
  if (!out) return out.error();
  auto err = make_pipe();
  if (!err) return err.error();
  widen(out.value().read);
  widen(err.value().read);

  SpawnSetup setup;
  if (int rc = setup.prepare(in.value().read.get(), out.value().write.get(), err.value().write.get())) {
    return IoError::os(rc);
  }

  // The readers start first; until the child holds the write ends, closing
  // ours ends them, so no way out leaves a thread behind.
  CapturedRun run;
  StreamCapture out_capture(run.stdout_bytes), err_capture(run.stderr_bytes);
  Readers readers;
  if (auto started = readers.start(out.value().read.get(), err.value().read.get(), out_capture, err_capture);
      !started) {
    out.value().write.reset();
    err.value().write.reset();
    readers.join();
    return started.error();
  }

  pid_t pid = 0;
  // Started and tracked within the gate, so that an interruption's clean-up
  // sees every program it must end.
  auto starting = hold_process_start();
  int rc = ::posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), envp.data());
  if (rc == 0) (void)track_process_group(pid);
  starting.unlock();
  // The child holds its own copies now; nothing is written to its input.
  in.value().read.reset();
  in.value().write.reset();
  out.value().write.reset();
  err.value().write.reset();
  if (rc != 0) {
    readers.join();
    return IoError::os(rc);
  }

  // With a limit the child is waited for up to it first (and ended when it
  // passes); it is reaped below either way.
  Result<bool> timed_out = false;
  if (command.timeout) timed_out = wait_within(pid, out.value().read.get(), err.value().read.get(), *command.timeout);

  // At the limit the pipes are read no further, whoever holds them.
  if (!timed_out || timed_out.value()) readers.stop(out.value().read.get(), err.value().read.get());
  // The pipes are drained before the leader is reaped: until then the group
  // stays tracked and its id, held by the unreaped leader, stays its own, so
  // an interruption still ends what the program left holding them.
  readers.join();
  auto status = wait_for(pid);
  if (!timed_out) return timed_out.error();
  if (timed_out.value()) {
    return timed_out_error(*command.timeout);
  }
  if (!status) return status.error();
  if (auto cut = out_capture.error("standard output")) return *cut;
  if (auto cut = err_capture.error("standard error")) return *cut;
  run.status = status.value();
  return run;
}

namespace {
// Writes to a pipe whose reader may be gone without dying of SIGPIPE: the
// signal is held back on this thread and a pending one discarded.
Status write_to_reader_that_may_be_gone(int fd, std::string_view bytes) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  Status written = write_all_fd(fd, bytes);
  if (!written) {
    const timespec now{};
    while (::sigtimedwait(&pipe_only, nullptr, &now) == SIGPIPE) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return written;
}
}  // namespace

Result<ExitStatus> run_with_input(const Command& command, std::string_view input) {
  auto image = spawn_image(command);
  if (!image) return image.error();
  const std::string& program = image.value().program;
  std::vector<char*> argv = pointers(image.value().args);
  std::vector<char*> envp = pointers(image.value().env);

  auto in = make_pipe();
  if (!in) return in.error();
  SpawnSetup setup;
  if (int rc = setup.prepare(in.value().read.get(), STDOUT_FILENO, STDERR_FILENO)) return IoError::os(rc);
  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), envp.data());
  in.value().read.reset();
  if (rc != 0) return IoError::os(rc);
  // A child that stops reading early ends the write with an error, which is
  // no failure of the run.
  (void)write_to_reader_that_may_be_gone(in.value().write.get(), input);
  in.value().write.reset();
  return wait_for(pid);
}

}  // namespace platform
