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
#include <thread>

#include "check/golden_fixture.hpp"
#include "test_support/process_watch.hpp"

namespace golden_check {
namespace {

class Interruption : public GoldenSuite {
 protected:
  // Starts golden_jux_fixture in the background, its output going to files.
  pid_t start(const std::vector<std::string>& args) {
    std::vector<std::string> env = test_support::hermetic_environment({{"TMPDIR", tmp().string()}});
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
      if (noted_pids().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::filesystem::path out_file() const { return notes() / "out"; }
  std::filesystem::path err_file() const { return notes() / "err"; }
};

TEST_F(Interruption, EndsToolsRemovesHomesAndDiesOfTheSignal) {
  // Each tool leaves a child and waits for it: two processes per tree.
  default_tool("sleep 1000 &\n" + note_pids("$$ $!") + "wait\n");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string what = strsignal(signal);
    forget_pids();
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
    std::vector<std::int64_t> started = noted_pids();
    EXPECT_EQ(started.size(), 4u) << what;
    EXPECT_EQ(test_support::survivors(started), std::vector<std::int64_t>{}) << what;
  }
}

}  // namespace
}  // namespace golden_check
