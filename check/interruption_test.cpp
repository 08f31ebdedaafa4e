// An interrupt, terminate or hang-up signal while tools hang: the run ends
// their process trees, removes the sandbox homes, says so on standard error
// and dies of the signal.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "check/golden_fixture.hpp"

extern char** environ;

namespace golden_check {
namespace {

bool alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// A killed process may still be on its way out: a short while to get there.
bool stays_alive(pid_t pid) {
  for (int i = 0; i < 100 && alive(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return alive(pid);
}

class Interruption : public GoldenSuite {
 protected:
  std::vector<pid_t> tool_pids() {
    std::ifstream in(notes() / "pids");
    std::vector<pid_t> pids;
    for (pid_t pid; in >> pid;) pids.push_back(pid);
    return pids;
  }

  // Starts golden_jux_fixture in the background, its output going to files.
  pid_t start(const std::vector<std::string>& args) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry = *e;
      if (!entry.starts_with("JUX_") && !entry.starts_with("TMPDIR=")) env.push_back(entry);
    }
    env.push_back("TMPDIR=" + tmp().string());
    std::vector<std::string> argv{check::golden_jux_fixture()};
    argv.insert(argv.end(), args.begin(), args.end());
    auto pointers = [](std::vector<std::string>& strings) {
      std::vector<char*> out;
      for (auto& s : strings) out.push_back(s.data());
      out.push_back(nullptr);
      return out;
    };
    std::vector<char*> argp = pointers(argv), envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_file().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_file().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // Waits (bounded) until `count` tool pids are noted.
  bool wait_for_tools(std::size_t count) {
    for (int i = 0; i < 500; ++i) {
      if (tool_pids().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::filesystem::path out_file() const { return notes() / "out"; }
  std::filesystem::path err_file() const { return notes() / "err"; }
};

TEST_F(Interruption, EndsToolsRemovesHomesAndDiesOfTheSignal) {
  const std::string pids = (notes() / "pids").string();
  // Each tool leaves a child and waits for it: two processes per tree.
  default_tool("sleep 1000 &\necho $$ $! >> " + pids + "\nwait\n");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string what = strsignal(signal);
    std::filesystem::remove(pids);
    pid_t run = start({"--test-threads", "2", "--exact", "golden_stop_all", "golden_list_empty", "golden_setup"});
    ASSERT_TRUE(wait_for_tools(4)) << what;
    EXPECT_EQ(check::sandbox_dirs(tmp()).size(), 2u) << what;
    ASSERT_EQ(::kill(run, signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << what << " " << status;
    EXPECT_EQ(check::read_file(err_file()), "test run interrupted: 3 of 3 tests had not finished\n") << what;
    EXPECT_EQ(check::read_file(out_file()), "\nrunning 3 tests\n") << what;
    EXPECT_EQ(check::sandbox_dirs(tmp()), std::vector<std::string>{}) << what;
    std::vector<pid_t> started = tool_pids();
    EXPECT_EQ(started.size(), 4u) << what;
    for (pid_t pid : started) EXPECT_FALSE(stays_alive(pid)) << what << " pid " << pid;
  }
}

}  // namespace
}  // namespace golden_check
