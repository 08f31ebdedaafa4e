// Deaths that no handler sees: SIGKILL of the run (or the OOM killer's).
// Every tool is tied to the run's life, so that its whole tree ends with
// the run: what runs in the tool's process group, what moved to a session
// of its own, and what a tool that has exited left running. The homes that
// such a death leaves are removed by the next run of the same suite: only
// those that the dead run made and that still stand as it made them, never
// another program's folder or a home of a run still going.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "e2e/golden_fixture.hpp"
#include "test_support/process_watch.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

class HarnessDeath : public GoldenSuite {
 protected:
  void TearDown() override {
    if (run_ > 0) {
      ::kill(run_, SIGKILL);
      ::waitpid(run_, nullptr, 0);
    }
    for (std::int64_t pid : noted_pids()) ::kill(static_cast<pid_t>(pid), SIGKILL);
    GoldenSuite::TearDown();
  }
  // Three tests whose tools hang: golden_deliver's `setup recvr` has
  // exited, leaving a process in a session of its own, and its pipeline
  // hangs; golden_setup's tool has a child in a session of its own;
  // golden_stop_all's a child in its group.
  void hanging_tools() {
    default_tool("case \"$1 $2\" in\n"
                 "'setup recvr') setsid sleep 1000 </dev/null >/dev/null 2>&1 & " + note_pids("$!") +
                 "  exit 0 ;;\n"
                 "'setup testid') setsid sleep 1000 & " + note_pids("$$ $!") + "  wait ;;\n"
                 "*) sleep 1000 & " + note_pids("$$ $!") + "  wait ;;\n"
                 "esac\n");
  }
  const std::vector<std::string> three_tests{"--test-threads", "3", "--exact", "golden_deliver", "golden_setup",
                                             "golden_stop_all"};
  static constexpr std::size_t kHanging = 7;

  bool noted(std::size_t count) const {
    for (int i = 0; i < 500; ++i) {
      if (noted_pids().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void kill_run() {
    ASSERT_EQ(::kill(run_, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(run_, &status, 0), run_);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    run_ = -1;
  }
  void remove_homes_left() const {
    for (const std::string& home : e2e::sandbox_dirs(tmp())) fs::remove_all(tmp() / home);
  }

  pid_t run_ = -1;
};

TEST_F(HarnessDeath, KilledRunEndsEveryToolTree) {
  hanging_tools();
  run_ = start_suite(three_tests);
  ASSERT_TRUE(noted(kHanging));
  kill_run();
  const std::vector<std::int64_t> started = noted_pids();
  EXPECT_EQ(started.size(), kHanging);
  EXPECT_EQ(test_support::survivors(started, std::chrono::seconds(5)), std::vector<std::int64_t>{});
  EXPECT_EQ(e2e::sandbox_dirs(tmp()).size(), 3u);
  remove_homes_left();
}

TEST_F(HarnessDeath, TheNextRunRemovesOnlyWhatDeadRunsLeft) {
  hanging_tools();
  run_ = start_suite(three_tests);
  ASSERT_TRUE(noted(kHanging));
  kill_run();
  const std::vector<std::string> dead = e2e::sandbox_dirs(tmp());
  ASSERT_EQ(dead.size(), 3u);
  // One dead home moved away, and another program made a folder of that
  // name; another program's folder of the same pattern.
  fs::rename(tmp() / dead[0], tmp() / "moved");
  e2e::write_file(tmp() / dead[0] / "theirs", "x");
  e2e::write_file(tmp() / ".tmpOTHERS" / "theirs", "x");
  // A run still going, with its homes.
  forget_pids();
  default_tool("sleep 1000 & " + note_pids("$$ $!") + "wait\n");
  run_ = start_suite({"--test-threads", "2", "--exact", "golden_setup", "golden_stop_all"});
  ASSERT_TRUE(noted(4));
  std::vector<std::string> living;
  for (const std::string& home : e2e::sandbox_dirs(tmp())) {
    if (std::find(dead.begin(), dead.end(), home) == dead.end() && home != ".tmpOTHERS") living.push_back(home);
  }
  EXPECT_EQ(living.size(), 2u);

  // The next run of the suite, which runs no test.
  const e2e::ProcessResult next = suite({"--exact", "no_such_test"});
  EXPECT_EQ(next.status, 0) << next.err;
  std::vector<std::string> expected{dead[0], ".tmpOTHERS"};
  expected.insert(expected.end(), living.begin(), living.end());
  std::vector<std::string> now = e2e::sandbox_dirs(tmp());
  std::sort(now.begin(), now.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(now, expected);
  EXPECT_TRUE(fs::exists(tmp() / dead[0] / "theirs"));
  EXPECT_TRUE(fs::exists(tmp() / "moved"));

  // The living run, interrupted, removes its own, and its record.
  ASSERT_EQ(::kill(run_, SIGINT), 0);
  ASSERT_EQ(::waitpid(run_, nullptr, 0), run_);
  run_ = -1;
  now = e2e::sandbox_dirs(tmp());
  std::sort(now.begin(), now.end());
  expected = {dead[0], ".tmpOTHERS"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(now, expected);
  for (const fs::path& left : {tmp() / dead[0], tmp() / ".tmpOTHERS", tmp() / "moved"}) fs::remove_all(left);
  EXPECT_TRUE(fs::is_empty(tmp())) << "records left in " << tmp();
}

}  // namespace
}  // namespace golden_e2e
