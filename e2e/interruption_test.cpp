// An interrupt, terminate, hang-up or quit signal while tools hang: the run ends
// their process trees (also what they left running, in their group or in a
// session of its own), removes the sandbox homes and every temporary file,
// says so on standard error and dies of the signal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "e2e/golden_fixture.hpp"
#include "test_support/process_watch.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

class Interruption : public GoldenSuite {
 protected:
  // Waits (bounded) until `count` tool pids are noted.
  bool wait_for_tools(std::size_t count) {
    for (int i = 0; i < 500; ++i) {
      if (noted_pids().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Waits (bounded) until a tool has noted a line in `name`, and gives it.
  std::string wait_for_note(const std::string& name) {
    for (int i = 0; i < 500; ++i) {
      std::string text = e2e::read_file(notes() / name);
      if (text.ends_with("\n")) return text.substr(0, text.size() - 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }

  // A FIFO in the notes that a fake tool reads from to wait for the test:
  // "read go < FIFO" returns once go() has written to it.
  std::string gate() const {
    fs::path fifo = notes() / "go";
    fs::remove(fifo);
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    return "read go < '" + fifo.string() + "'\n";
  }
  void go() const {
    int fd = ::open((notes() / "go").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "go\n", 3), 3);
    ::close(fd);
  }

  // Sends `signal` to the run as soon as inotify reports `mask` on an entry
  // of `dir` whose name starts with `prefix`; false when that never came.
  static bool signal_on_event(pid_t run, int signal, const fs::path& dir, std::uint32_t mask, std::string_view prefix,
                              const std::function<void()>& then) {
    int watch = ::inotify_init1(IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(::inotify_add_watch(watch, dir.c_str(), mask), 0) << dir;
    then();
    alignas(inotify_event) char buffer[4096];
    bool seen = false;
    while (!seen) {
      pollfd ready{watch, POLLIN, 0};
      if (::poll(&ready, 1, 30000) != 1) break;
      ssize_t n = ::read(watch, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n && !seen;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        seen = event->len > 0 && std::string_view(event->name).starts_with(prefix);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (seen) {
      EXPECT_EQ(::kill(run, signal), 0);
    }
    ::close(watch);
    return seen;
  }

  // Waits for the run; true when the signal ended it.
  static bool died_of(pid_t run, int signal) {
    int status = 0;
    EXPECT_EQ(::waitpid(run, &status, 0), run);
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
  }
};

// SIGQUIT (Ctrl-\\) too: the run then ends by its default action, a core
// dump where the limit allows one (none here).
TEST_F(Interruption, EndsToolsRemovesHomesAndDiesOfTheSignal) {
  const rlimit no_core{0, 0};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
  // Each tool leaves a child and waits for it: two processes per tree.
  default_tool("sleep 1000 &\n" + note_pids("$$ $!") + "wait\n");
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const std::string what = strsignal(signal);
    forget_pids();
    pid_t run = start_suite({"--test-threads", "2", "--exact", "golden_stop_all", "golden_list_empty", "golden_setup"});
    ASSERT_TRUE(wait_for_tools(4)) << what;
    EXPECT_EQ(e2e::sandbox_dirs(tmp()).size(), 2u) << what;
    ASSERT_EQ(::kill(run, signal), 0);
    EXPECT_TRUE(died_of(run, signal)) << what;
    EXPECT_EQ(e2e::read_file(err_file()), "test run interrupted: 3 of 3 tests had not finished\n") << what;
    EXPECT_EQ(e2e::read_file(out_file()), "\nrunning 3 tests\n") << what;
    EXPECT_EQ(e2e::sandbox_dirs(tmp()), std::vector<std::string>{}) << what;
    std::vector<std::int64_t> started = noted_pids();
    EXPECT_EQ(started.size(), 4u) << what;
    EXPECT_EQ(test_support::survivors(started), std::vector<std::int64_t>{}) << what;
  }
}

// Tools that have exited, leaving children behind: one that holds the
// output pipes, one in a session of its own that holds them, and one in a
// session of its own that let go of them while its tool still runs.
TEST_F(Interruption, EndsWhatExitedToolsLeftRunning) {
  default_tool("case \"$1\" in\n"
               "list) sleep 1000 & " + note_pids("$!") +
               "  exit 0 ;;\n"
               "stop) setsid sleep 1000 & " + note_pids("$!") +
               "  exit 0 ;;\n"
               "*) setsid sleep 1000 </dev/null >/dev/null 2>&1 & " + note_pids("$!") +
               "  exec sleep 1000 ;;\n"
               "esac\n");
  pid_t run = start_suite({"--test-threads", "3", "--exact", "golden_stop_all", "golden_list_empty", "golden_setup"});
  ASSERT_TRUE(wait_for_tools(3));
  ASSERT_EQ(::kill(run, SIGINT), 0);
  EXPECT_TRUE(died_of(run, SIGINT));
  EXPECT_EQ(e2e::read_file(err_file()), "test run interrupted: 3 of 3 tests had not finished\n");
  EXPECT_EQ(e2e::sandbox_dirs(tmp()), std::vector<std::string>{});
  EXPECT_EQ(test_support::survivors(noted_pids()), std::vector<std::int64_t>{});
}

// The interrupt comes while a finished test removes its large home: the
// removal is finished all the same.
TEST_F(Interruption, DuringAHomesRemovalTheHomeStillGoes) {
  const std::string wait = gate();
  default_tool("mkdir \"$HOME/many\" && cd \"$HOME/many\" && seq 20000 | xargs touch\n"
               "echo \"$HOME\" > '" + (notes() / "home").string() + "'\n" + wait + "exit 0\n");
  pid_t run = start_suite({"--exact", "golden_list_empty"});
  const fs::path home = wait_for_note("home");
  ASSERT_FALSE(home.empty());
  EXPECT_TRUE(signal_on_event(run, SIGINT, home / "many", IN_DELETE, "", [&] { go(); }));
  EXPECT_TRUE(died_of(run, SIGINT));
  EXPECT_FALSE(fs::exists(home)) << home;
}

// The interrupt comes while a bless writes a large golden file: its
// temporary file beside the golden goes, and the golden is left whole.
TEST_F(Interruption, DuringABlessNoTemporaryFileIsLeft) {
  const fs::path golden_dir = e2e::fixture_root() / "tests/golden/jux";
  const std::string before = e2e::read_file(golden_dir / "list_empty.stdout");
  const std::string wait = gate();
  default_tool(wait + "head -c 50000000 /dev/zero\n");
  pid_t run = start_suite({"--exact", "golden_list_empty"}, {{"JUX_BLESS", "1"}});
  EXPECT_TRUE(signal_on_event(run, SIGINT, golden_dir, IN_CREATE, ".list_empty.stdout.", [&] { go(); }));
  EXPECT_TRUE(died_of(run, SIGINT));
  std::vector<std::string> stray;
  for (const auto& entry : fs::directory_iterator(golden_dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".exitcode") && !name.ends_with(".stdout")) stray.push_back(name);
  }
  EXPECT_EQ(stray, std::vector<std::string>{});
  const auto size = fs::file_size(golden_dir / "list_empty.stdout");
  EXPECT_TRUE(size == before.size() || size == 50000000u) << size;
}

// Tool runs ended by an interruption fail their tests, which are not tried
// again: each test started its tool once.
TEST_F(Interruption, EndedToolsAreNotRetried) {
  default_tool(note_pids("$$") + "exec sleep 1000\n");
  pid_t run = start_suite({"--test-threads", "2", "--exact", "golden_stop_all", "golden_setup"},
                          {{"JUX_TEST_RETRIES", "5"}});
  ASSERT_TRUE(wait_for_tools(2));
  ASSERT_EQ(::kill(run, SIGINT), 0);
  EXPECT_TRUE(died_of(run, SIGINT));
  EXPECT_EQ(e2e::read_file(err_file()), "test run interrupted: 2 of 2 tests had not finished\n");
  EXPECT_EQ(noted_pids().size(), 2u);
  EXPECT_EQ(e2e::sandbox_dirs(tmp()), std::vector<std::string>{});
}

// The golden files, name and bytes.
std::map<std::string, std::string> goldens() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(e2e::fixture_root() / "tests/golden/jux")) {
    files[entry.path().filename().string()] = e2e::read_file(entry.path());
  }
  return files;
}

// Bless while the run is interrupted: what the end cut short is never
// written into a golden file. Repeated, the signal at varied moments.
TEST_F(Interruption, AnInterruptedBlessWritesNothing) {
  const auto before = goldens();
  default_tool(note_pids("$$") + "exec sleep 1000\n");
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int i = 0; i < 12; ++i) {
    const int signal = signals[random() % 3];
    SCOPED_TRACE(std::string(strsignal(signal)) + ", run " + std::to_string(i));
    forget_pids();
    pid_t run = start_suite({"--test-threads", "3", "--exact", "golden_stop_all", "golden_list_empty", "golden_setup"},
                            {{"JUX_BLESS", "1"}});
    ASSERT_TRUE(wait_for_tools(3));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ASSERT_EQ(::kill(run, signal), 0);
    EXPECT_TRUE(died_of(run, signal));
    EXPECT_EQ(goldens(), before);
    EXPECT_EQ(e2e::sandbox_dirs(tmp()), std::vector<std::string>{});
    EXPECT_EQ(test_support::survivors(noted_pids()), std::vector<std::int64_t>{});
  }
}

}  // namespace
}  // namespace golden_e2e
