#include "platform/process/detail/child_process.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/handle_io.hpp"
#include "platform/process/detail/pipe_holders_posix.hpp"
#include "platform/process/detail/process_gate.hpp"
#include "platform/process/detail/process_groups.hpp"
#include "platform/process/detail/reaper_factory_posix.hpp"
#include "platform/process/detail/reaper_posix.hpp"
#include "platform/process/detail/run_deadline_posix.hpp"
#include "platform/process/detail/spawn_setup_posix.hpp"

extern char** environ;

namespace platform {
namespace {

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

// Whether `entry` ("NAME=value") has the name of one of `overrides`.
bool overridden(std::string_view entry, std::span<const std::pair<std::string, std::string>> overrides) {
  for (const auto& [name, value] : overrides) {
    if (entry.size() > name.size() && entry[name.size()] == '=' && entry.starts_with(name)) return true;
  }
  return false;
}

// The child's environment: the inherited entries that no override names,
// in their order, then each override that no later one replaces. The
// inherited entries are handed on as `environ` holds them (the C library
// never frees them); only the overrides are made.
struct ChildEnvironment {
  std::vector<char*> inherited;
  std::vector<std::string> set;

  explicit ChildEnvironment(const Command& command) {
    const std::span<const std::pair<std::string, std::string>> overrides = command.env;
    for (char** e = environ; *e != nullptr; ++e) {
      if (!overridden(*e, overrides)) inherited.push_back(*e);
    }
    for (std::size_t i = 0; i < overrides.size(); ++i) {
      const auto& [name, value] = overrides[i];
      if (!overridden(name + "=", overrides.subspan(i + 1))) set.push_back(name + "=" + value);
    }
  }
  // For posix_spawn, which never writes through them; ends with a null.
  std::vector<char*> entries() {
    std::vector<char*> out = inherited;
    out.reserve(inherited.size() + set.size() + 1);
    for (std::string& entry : set) out.push_back(entry.data());
    out.push_back(nullptr);
    return out;
  }
};

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// What posix_spawn needs of a command: the program's path (found on PATH
// when asked), its argument vector and its environment.
struct SpawnImage {
  std::string program;
  std::vector<std::string> args;
  ChildEnvironment env;
};

Result<SpawnImage> spawn_image(const Command& command) {
  SpawnImage image{.program = command.program, .args = {command.program}, .env = ChildEnvironment(command)};
  if (command.search_path) {
    auto found = find_on_path(command.program);
    if (!found) return found.error();
    image.program = std::move(found).value();
  }
  image.args.insert(image.args.end(), command.args.begin(), command.args.end());
  return image;
}

// Above 2, so that wiring a child's 0, 1 and 2 can never overwrite another
// pipe end (when the suite itself started with a standard stream closed).
Status move_above_std(Handle& end) {
  if (end.get() > 2) return {};
  int moved = ::fcntl(end.get(), F_DUPFD_CLOEXEC, 3);
  if (moved < 0) return IoError::last_os_error();
  end = Handle(moved);
  return {};
}

// The tool run's reaper: from the factory when there is one, else forked
// from this process, with the tool's spawn set up here.
Result<Reaper> start_reaper(const ToolImage& tool) {
  if (auto made = reaper_from_factory(tool)) return std::move(*made);
  SpawnSetup setup;
  if (int rc = setup.prepare(tool.in, tool.out, tool.err, tool.working_dir)) return IoError::os(rc);
  return fork_reaper({tool.program, tool.argv, tool.envp, setup.actions(), setup.attr(), tool.in, tool.out, tool.err});
}

}  // namespace

Result<Pipe> make_pipe(PipeUse use) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return IoError::last_os_error();
  Pipe pipe{Handle(fds[0]), Handle(fds[1])};
  for (Handle* end : {&pipe.read, &pipe.write}) {
    if (auto moved = move_above_std(*end); !moved) return moved.error();
  }
  // Fewer wake-ups for a child that writes a lot; the default size is fine too.
  if (use == PipeUse::ChildOutput) (void)::fcntl(pipe.read.get(), F_SETPIPE_SZ, 1 << 20);
  return pipe;
}

Handle copy_for_child(OwnStream stream) {
  return Handle(::fcntl(stream == OwnStream::Output ? STDOUT_FILENO : STDERR_FILENO, F_DUPFD_CLOEXEC, 3));
}

void wake_pipe_reader(NativeHandle read_end) noexcept { wake_reader(read_end); }

// The write holds SIGPIPE back on this thread and discards a pending one.
Status write_to_child(NativeHandle write_end, std::string_view bytes) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  Status written = write_all(write_end, bytes);
  if (!written) {
    const timespec now{};
    while (::sigtimedwait(&pipe_only, nullptr, &now) == SIGPIPE) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return written;
}

// What a run left running, kept by its reaper: letting go of it ends all of
// it, and the reaper with it.
class LeftRunning final : public TempDir::Tenant {
 public:
  LeftRunning(pid_t reaper, Handle channel) : reaper_(reaper), channel_(std::move(channel)) {}
  void end() noexcept override { end_reaper(reaper_, channel_); }

 private:
  pid_t reaper_;
  Handle channel_;
};

// The tool's process id, which is also its group's; its reaper and the
// channel to it; the tool's pidfd once the run is waited for up to a limit.
struct Child::State {
  pid_t pid = 0;
  pid_t reaper = 0;  // 0: not this process's child
  Handle channel;
  Handle pidfd;
  bool answer_pending = false;  // the word was sent, the reaper's answer not read
  bool lingers = false;         // what the reaper keeps is a tenant's

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // Without a word, the reaper ends the tool's tree and exits.
  ~State() {
    if (!lingers) end_reaper(reaper, channel);
  }
};

Child::Child(std::unique_ptr<State> state) : state_(std::move(state)) {}
Child::Child(Child&&) noexcept = default;
Child& Child::operator=(Child&&) noexcept = default;
Child::~Child() = default;

Result<Child> Child::start(const Command& command, Handle in, Handle out, Handle err) {
  auto image = spawn_image(command);
  if (!image) return image.error();
  std::vector<char*> argv = pointers(image.value().args);
  std::vector<char*> envp = image.value().env.entries();
  const ToolImage tool{image.value().program.c_str(), argv.data(), envp.data(), command.working_dir.c_str(),
                       in.get(), out.get(), err.get()};

  auto state = std::make_unique<State>();
  // Started and tracked within the gate, so that an interruption's clean-up
  // sees every program it must end.
  auto starting = hold_process_start();
  auto reaper = start_reaper(tool);
  if (!reaper) return reaper.error();
  state->reaper = reaper.value().pid;
  state->channel = std::move(reaper.value().channel);
  ReaperNews news{};
  if (!read_news(state->channel.get(), news) || news.kind != ReaperNews::Started) {
    starting.unlock();
    if (news.kind == ReaperNews::NotStarted) return IoError::os(news.value);
    return IoError::with_message(IoErrorKind::Other, "the tool's reaper ended before the tool started");
  }
  state->pid = news.value;
  (void)track_process_group(state->pid);
  starting.unlock();
  return Child(std::move(state));
}

Result<bool> Child::exited_by(Clock::time_point deadline) {
  if (!state_->pidfd.valid()) {
    auto opened = open_pidfd(state_->pid);
    if (!opened) return opened.error();
    state_->pidfd = std::move(opened).value();
  }
  return exits_by(state_->pidfd.get(), deadline);
}

void Child::end_at_limit(std::span<const NativeHandle> read_ends) noexcept {
  platform::end_at_limit(state_->pid, state_->pidfd.get(), read_ends);
}

// Its group leaves the table in between exiting and being reaped (the
// reaper waits for the word), while the unreaped tool still holds the group
// id, so the table never names an id that the system may have handed out
// again.
Result<ExitStatus> Child::wait() {
  State& state = *state_;
  ReaperNews news{};
  const bool exited = read_news(state.channel.get(), news) && news.kind == ReaperNews::Exited;
  untrack_process_group(state.pid);
  if (!exited) {
    // The reaper was ended (by the end of the run): the tool went with it.
    end_reaper(state.reaper, state.channel);
    return IoError::with_message(IoErrorKind::Other, "the tool's reaper ended before the tool did");
  }
  const char reap = kReapWord;
  (void)::send(state.channel.get(), &reap, 1, MSG_NOSIGNAL);
  state.answer_pending = true;
  if (news.code == CLD_EXITED) return ExitStatus{news.value, 0};
  return ExitStatus{std::nullopt, news.value};
}

// The reaper's answer to the word (Lingers, or Done and its end) is read
// only when no workspace will end it soon: a run need not wait for it.
std::unique_ptr<TempDir::Tenant> Child::left_running(bool for_workspace) {
  State& state = *state_;
  if (!state.answer_pending) return nullptr;
  state.answer_pending = false;
  if (!for_workspace) {
    ReaperNews after{};
    if (!read_news(state.channel.get(), after) || after.kind != ReaperNews::Lingers) {
      end_reaper(state.reaper, state.channel);
      return nullptr;
    }
  }
  state.lingers = true;  // the tenant's to end now
  return std::make_unique<LeftRunning>(state.reaper, std::move(state.channel));
}

}  // namespace platform
