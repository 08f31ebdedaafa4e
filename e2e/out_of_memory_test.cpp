// Memory that runs out where no test's failure can take it (the main
// thread, a worker outside its test's body, a thread that nothing guards)
// ends the run as an error of the runner: the tools still running end with
// all they started, the homes go, one line on standard error says why, and
// the status is 101. The allocations fail through a preloaded library, on
// the thread it is told.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "e2e/golden_fixture.hpp"
#include "test_support/process_watch.hpp"

namespace golden_e2e {
namespace {

namespace fs = std::filesystem;

const std::string kOutOfMemory = "error: out of memory when running tests\n";

e2e::EnvChanges failing_allocations(const std::string& thread, std::size_t bytes) {
  return {{"LD_PRELOAD", JUX_FAIL_ALLOC_LIBRARY},
          {"JUX_FAIL_ALLOC_THREAD", thread},
          {"JUX_FAIL_ALLOC_BYTES", std::to_string(bytes)}};
}

class OutOfMemory : public GoldenSuite {
 protected:
  void SetUp() override {
    if (e2e::kSanitized) GTEST_SKIP() << "a sanitizer's allocator cannot be replaced by a preloaded one";
    GoldenSuite::SetUp();
  }
  void TearDown() override {
    if (run_ > 0) {
      ::kill(run_, SIGKILL);
      ::waitpid(run_, nullptr, 0);
      for (std::int64_t pid : noted_pids()) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    if (!e2e::kSanitized) GoldenSuite::TearDown();
  }
  // Waits (bounded) until `count` pids are noted.
  bool noted(std::size_t count) const {
    for (int i = 0; i < 500; ++i) {
      if (noted_pids().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  int status() {
    int status = 0;
    EXPECT_EQ(::waitpid(run_, &status, 0), run_);
    run_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t run_ = -1;
};

// The JSON line of a test that failed with a large output is made on the
// main thread, which cannot have that much memory; two other tests hang in
// their tools meanwhile.
TEST_F(OutOfMemory, OnTheMainThreadEndsTheRunAsARunnerError) {
  const fs::path fifo = notes() / "go";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  default_tool("case \"$1\" in\n"
               "list) read go < '" + fifo.string() + "'; head -c 200000 /dev/zero | tr '\\0' x ;;\n"
               "*) sleep 1000 & " + note_pids("$$ $!") + "  wait ;;\n"
               "esac\n");
  e2e::EnvChanges env = failing_allocations("main", 64 * 1024);
  env.emplace("JUX_TEST_UNSTABLE", "1");
  run_ = start_suite({"--test-threads", "3", "-Z", "unstable-options", "--format", "json", "--exact",
                      "golden_list_empty", "golden_stop_all", "golden_setup"},
                     env);
  ASSERT_TRUE(noted(4));
  int go = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(go, 0);
  EXPECT_EQ(::write(go, "go\n", 3), 3);
  ::close(go);
  EXPECT_EQ(status(), 101);
  EXPECT_EQ(e2e::read_file(err_file()), kOutOfMemory);
  EXPECT_EQ(e2e::sandbox_dirs(tmp()), std::vector<std::string>{});
  EXPECT_EQ(test_support::survivors(noted_pids()), std::vector<std::int64_t>{});
}

// A worker runs out of memory after its test's body, where the test's
// failure cannot take it (judging a test that passed when it was to fail):
// without an end of its own the run would wait for its result for ever.
// And a thread that a body starts without the runner's help runs out of it
// where nothing catches it, with output captured or not.
TEST_F(OutOfMemory, OutsideTheBodiesEndsTheRunAsARunnerError) {
  struct Case {
    std::string plan;
    std::string thread;
    std::vector<std::string> args;
  };
  const Case cases[] = {{"pass,xpass", "t00001_xpass", {"--test-threads", "2"}},
                        {"pass,xpass", "t00001_xpass", {"--test-threads", "1"}},
                        {"pass,oomthread", "", {}},
                        {"pass,oomthread", "", {"--nocapture"}}};
  for (const Case& c : cases) {
    e2e::EnvChanges env{{"SYNTH_PLAN", c.plan}};
    if (!c.thread.empty()) env.merge(failing_allocations(c.thread, 1));
    env.emplace("TMPDIR", tmp().string());
    const e2e::ProcessResult r = e2e::run(
        {.program = e2e::synthetic_suite(), .args = c.args, .env = env, .hang_guard = std::chrono::seconds(30)});
    const std::string what = c.plan + " " + c.thread + (c.args.empty() ? "" : " " + c.args[0]);
    EXPECT_FALSE(r.hung) << what;
    EXPECT_EQ(r.status, 101) << what << "\n" << r.err;
    EXPECT_TRUE(r.err.ends_with(kOutOfMemory)) << what << "\n" << r.err;
  }
}

}  // namespace
}  // namespace golden_e2e
