/*
 * Turns a plan into one run of the suite and reports how that run ended. A Tree is built once and
 * keeps the goldens' bytes in memory; prepare puts the files back and writes the plan file, and
 * has to come before a run that selects scenarios, because the shell tool looks its behaviour up
 * there. run then builds arguments, environment and descriptors from the same plan, spawns the
 * suite, waits for it through a pidfd and reads its output back. The notes folder ties these
 * together: it holds the tool, the plan, the noted process ids, the flaky markers and the captured
 * output.
 */
#include "e2e/soak_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "e2e/harness.hpp"
#include "test_support/hermetic_env.hpp"
#include "test_support/process_watch.hpp"

namespace soak {
namespace {

namespace fs = std::filesystem;

// The fake tool: the plan file's line for the scenario says what it does
// ("CASE BEHAVIOUR X Y"); every process id it starts is noted. The
// preparation and tidying runs of golden_deliver (setup and stop of recvr)
// are always the real tool.
std::string tool_script(const fs::path& notes, const std::string& real) {
  // The process id is noted before the behaviour starts, and exec keeps it, so the noted id is
  // also that of the real tool or the sleeper. The space after $key in the grep keeps "deliver"
  // from matching the line of "deliver_no_target". For flaky, mkdir tests and marks in one step:
  // the first call creates the folder and exits 42, later ones find it there. A background job of
  // a script leads no process group, so setsid does not fork and $! stays the id of the process
  // left behind.
  return "#!/bin/sh\n"
         "ulimit -c 0\n"
         "notes='" + notes.string() + "' real='" + real + "'\n"
         "case \"$1 $2\" in\n"
         "  'list '*) key=list_empty ;;\n"
         "  'foobar '*) key=unknown_cmd ;;\n"
         "  'stop nosuchid') key=stop_nonexistent ;;\n"
         "  'cleanup-session '*) key=cleanup_session_empty ;;\n"
         "  'session-resume '*) key=session_resume_empty ;;\n"
         "  'setup testid') key=setup ;;\n"
         "  'deliver recvr') key=deliver ;;\n"
         "  'deliver nosuchid') key=deliver_no_target ;;\n"
         "  'stop --all') key=stop_all ;;\n"
         "  *) exec \"$real\" \"$@\" ;;\n"
         "esac\n"
         "echo $$ >> \"$notes/pids\"\n"
         "line=$(grep \"^$key \" \"$notes/plan\")\n"
         "b=$(echo \"$line\" | cut -d' ' -f2) x=$(echo \"$line\" | cut -d' ' -f3) y=$(echo \"$line\" | cut -d' ' -f4)\n"
         "case $b in\n"
         "  slow) sleep \"$x\"; exec \"$real\" \"$@\" ;;\n"
         "  exit) \"$real\" \"$@\"; exit 42 ;;\n"
         "  extra) \"$real\" \"$@\"; s=$?; echo 'soak extra line'; exit $s ;;\n"
         "  flood) head -c \"$x\" /dev/zero; exec \"$real\" \"$@\" ;;\n"
         "  bigflood) head -c 400000000 /dev/zero; exec \"$real\" \"$@\" ;;\n"
         "  crash) sleep \"$y\"; kill -\"$x\" $$; exec sleep 1000 ;;\n"
         "  hang) exec sleep 1000 ;;\n"
         "  holder) sleep 1000 & echo $! >> \"$notes/pids\"; exec \"$real\" \"$@\" ;;\n"
         "  daemon) setsid sleep 1000 </dev/null >/dev/null 2>&1 & echo $! >> \"$notes/pids\"; exec \"$real\" \"$@\" ;;\n"
         "  stop) kill -STOP $$; exec \"$real\" \"$@\" ;;\n"
         "  ignoreterm) trap '' TERM; exec sleep 1000 ;;\n"
         "  flaky) if mkdir \"$notes/flaky-$key\" 2>/dev/null; then \"$real\" \"$@\"; exit 42; fi; exec \"$real\" \"$@\" ;;\n"
         "  homewriter) setsid sh -c 'while :; do mkdir -p \"$HOME/w/$$\" && touch \"$HOME/w/$$/x\"; done' "
         "</dev/null >/dev/null 2>&1 & echo $! >> \"$notes/pids\"; exec \"$real\" \"$@\" ;;\n"
         "  *) exec \"$real\" \"$@\" ;;\n"
         "esac\n";
}

// 1250 gives "1.250" and 50 gives "0.050"; without the zero padding, 50 ms would read as half a
// second.
std::string seconds(int ms) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000);
  return text;
}

// Writes a line for each scenario, selected or not, and throws if the plan lacks one. The names
// must be the words of the script's case, since an unknown word runs the real tool.
std::string plan_file(const Plan& plan) {
  std::string text;
  for (const Scenario& s : scenarios()) {
    const ToolPlan& t = plan.tools.at(s.golden_case);
    // The dash keeps an unused field in place for cut; a crash by signal 9 after 250 ms ends its
    // line in "9 0.250".
    std::string x = "-", y = "-";
    if (t.behaviour == Behaviour::Slow) x = seconds(t.delay_ms);
    if (t.behaviour == Behaviour::Flood) x = std::to_string(t.bytes);
    if (t.behaviour == Behaviour::Crash) x = std::to_string(t.signal), y = seconds(t.delay_ms);
    text += s.golden_case + " " + behaviour_name(t.behaviour) + " " + x + " " + y + "\n";
  }
  return text;
}

// An absent folder is no error for remove_all, so this also creates one.
void empty_folder(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
}

// What golden_jux_soak is started with under the plan: the limits through
// prlimit, then the suite's options.
std::vector<std::string> command(const Plan& plan) {
  std::vector<std::string> argv;
  std::vector<std::string> limits;
  // 384 MiB, just above the 400,000,000 bytes of a big flood: a process holding all of it would
  // have 2,653,184 bytes left for everything else it maps.
  if (plan.address_limit) limits.push_back("--as=402653184");
  // Counts for each file separately, the captured standard output and error included.
  if (plan.hard == HardFault::FileSizeLimit) limits.push_back("--fsize=2000");
  if (plan.hard == HardFault::FewDescriptors) limits.push_back("--nofile=9");
  // prlimit replaces itself with the suite, so the spawned process id is the suite's own and the
  // plan's signal reaches it.
  if (!limits.empty()) {
    argv.push_back("/usr/bin/prlimit");
    argv.insert(argv.end(), limits.begin(), limits.end());
  }
  argv.push_back((e2e::binary_dir() / "golden_jux_soak").string());
  argv.insert(argv.end(), {"--test-threads", std::to_string(plan.threads)});
  if (plan.fail_fast || plan.format == "json" || plan.format == "junit") argv.insert(argv.end(), {"-Z", "unstable-options"});
  if (plan.fail_fast) argv.push_back("--fail-fast");
  if (plan.format != "pretty") argv.insert(argv.end(), {"--format", plan.format});
  if (!plan.all) {
    argv.push_back("--exact");
    argv.insert(argv.end(), plan.selected.begin(), plan.selected.end());
  }
  return argv;
}

// A setting that the plan leaves off is not passed at all, rather than passed as empty or zero.
test_support::EnvChanges environment(const Tree& tree, const Plan& plan) {
  test_support::EnvChanges env{{"TMPDIR", tree.tmp().string()},
                               {"JUX_BINARY", tree.tool()},
                               {"JUX_TEST_UNSTABLE", "1"}};
  if (plan.bless) env.emplace("JUX_BLESS", "1");
  if (plan.timeout) env.emplace("JUX_TOOL_TIMEOUT", *plan.timeout);
  if (plan.retries) env.emplace("JUX_TEST_RETRIES", std::to_string(plan.retries));
  if (plan.actual_dir) env.emplace("JUX_ACTUAL_DIR", tree.actual_dir().string());
  if (plan.xml_file) env.emplace("XML_OUTPUT_FILE", tree.xml_file().string());
  return env;
}

// The pointers lead into the strings themselves, so the vector must outlive their use and stay
// unchanged. The null ends the array, as posix_spawn requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Waits up to `ms` for the process behind `pidfd` to end; true when it did.
bool ends_within(int pidfd, long long ms) {
  // A fixed deadline, so that a poll repeated after EINTR does not start the wait anew.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (true) {
    // Rounded up: with 0.4 ms left, poll waits 1 ms instead of giving up early. Past the deadline
    // it still looks once, without waiting.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    pollfd ended{pidfd, POLLIN, 0};
    const int ready = ::poll(&ended, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready == 1) return true;
    if (ready == 0) return false;
    if (errno != EINTR) throw std::runtime_error("poll on a pidfd failed");
  }
}

}  // namespace

// Clears the whole root, so two trees must not be in use at once. The goldens' bytes are read
// here, before a run can bless them.
Tree::Tree() : root_(JUX_SOAK_ROOT) {
  fs::remove_all(root_);
  fs::create_directories(root_ / "tests/golden");
  fs::copy(e2e::source_dir() / "tests/golden/jux", golden_dir(), fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(golden_dir())) {
    goldens_[entry.path().filename().string()] = e2e::read_file(entry.path());
  }
  fs::create_directories(notes());
  fs::create_directories(tmp());
  e2e::write_file(tool(), tool_script(notes(), e2e::stand_in_tool()), true);
}

void Tree::prepare(const Plan& plan) const {
  for (const auto& entry : fs::directory_iterator(golden_dir())) {
    if (!goldens_.contains(entry.path().filename().string())) fs::remove_all(entry.path());
  }
  for (const auto& [name, bytes] : goldens_) {
    const fs::path path = golden_dir() / name;
    // The type is checked without following links, so a symbolic link to the right bytes is
    // replaced too; unchanged files are not rewritten.
    if (fs::symlink_status(path).type() != fs::file_type::regular || e2e::read_file(path) != bytes) {
      fs::remove_all(path);
      e2e::write_file(path, bytes);
    }
  }
  for (const fs::path& dir : {actual_dir(), reports()}) empty_folder(dir);
  // An old flaky marker would make a first call look like a later one, and an old process id may
  // by now belong to another process, which the leftover check would kill.
  for (const auto& entry : fs::directory_iterator(notes())) {
    if (entry.path() != tool()) fs::remove_all(entry.path());
  }
  e2e::write_file(notes() / "plan", plan_file(plan));
}

void Tree::clear_tmp() const { empty_folder(tmp()); }

std::vector<std::int64_t> Tree::noted_pids() const { return test_support::noted_pids(notes() / "pids"); }

Result run(const Tree& tree, const Plan& plan) {
  std::vector<std::string> argv = command(plan);
  std::vector<std::string> env = test_support::hermetic_environment(environment(tree, plan));
  std::vector<char*> argp = pointers(argv), envp = pointers(env);
  const fs::path out = tree.notes() / "stdout", err = tree.notes() / "stderr";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  int closed[2] = {-1, -1};
  if (plan.closed_stdout) {
    if (::pipe2(closed, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    ::close(closed[0]);  // no reader: every write fails
    // The copy on descriptor 1 survives the exec, while the original closes there.
    posix_spawn_file_actions_adddup2(&actions, closed[1], 1);
  } else {
    // A file rather than a pipe: a flood cannot block the suite, and a surviving child cannot hold
    // the reading open.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all;
  sigfillset(&all);
  // Ignored signals stay ignored across exec, so without this the suite would inherit whatever the
  // test's own process ignores.
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, argp[0], &actions, &attr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (closed[1] >= 0) ::close(closed[1]);
  if (spawned != 0) throw std::runtime_error("posix_spawn of the suite failed");
  // The child is not yet waited for, so its id cannot have been reused, even if it has already
  // ended.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) throw std::runtime_error("pidfd_open failed");

  Result result;
  if (plan.harness_signal != 0 && !ends_within(pidfd, plan.signal_delay_ms)) {
    result.signal_sent = ::syscall(SYS_pidfd_send_signal, pidfd, plan.harness_signal, nullptr, 0) == 0;
  }
  // The minute starts after the signal's delay: with a delay of 500 ms, a run may take 60.5 s
  // before it counts as hung.
  if (!ends_within(pidfd, 60000)) {
    result.hung = true;
    ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(pidfd);
  // Exit status 101 gives status 101 and signal 0; death by SIGKILL gives status -1 and signal 9.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  if (!plan.closed_stdout) result.out = e2e::read_file(out);
  result.err = e2e::read_file(err);
  return result;
}

}  // namespace soak
