// A test that crashes the process: the report names the test's thread, tool
// runs in flight die with it, and the process ends with the abort signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "e2e/golden_fixture.hpp"
#include "e2e/harness.hpp"
#include "test_support/process_watch.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

#define SKIP_UNDER_SANITIZER() \
  if (e2e::kSanitized) GTEST_SKIP() << "the sanitizer keeps its own handlers for fatal signals"

const std::string kAborted = "fatal error: the test run is aborted\n";

std::string overflow_report(const std::string& thread) {
  return "\nthread '" + thread + "' has overflowed its stack\n" + kAborted;
}

std::string signal_report(const std::string& thread, const std::string& name, int number) {
  return "\nthread '" + thread + "' received a fatal signal: " + name + " (" + std::to_string(number) + ")\n" + kAborted;
}

e2e::ProcessResult synth(const std::string& plan, std::vector<std::string> args, e2e::EnvChanges env = {}) {
  env["SYNTH_PLAN"] = plan;
  return e2e::run({.program = e2e::synthetic_suite(), .args = std::move(args), .env = std::move(env)});
}

// Each fault in a worker, under one and two threads, after a test that passed.
TEST(CrashReport, EachFaultNamesItsTest) {
  SKIP_UNDER_SANITIZER();
  struct Case {
    std::string behaviour;
    std::string report;
  };
  const Case cases[] = {
      {"overflow", overflow_report("t00001_overflow")},
      {"null", signal_report("t00001_null", "SIGSEGV", SIGSEGV)},
      {"divzero", signal_report("t00001_divzero", "SIGFPE", SIGFPE)},
      {"raise=" + std::to_string(SIGBUS), signal_report("t00001_raise", "SIGBUS", SIGBUS)},
      {"raise=" + std::to_string(SIGILL), signal_report("t00001_raise", "SIGILL", SIGILL)},
  };
  for (const Case& c : cases) {
    for (const char* threads : {"1", "2"}) {
      auto r = synth("pass," + c.behaviour, {"--test-threads", threads});
      EXPECT_EQ(r.signal, SIGABRT) << c.behaviour << " " << threads;
      EXPECT_EQ(r.err, c.report) << c.behaviour << " " << threads;
      // In parallel the first test's line may or may not be out in time.
      std::string name = c.behaviour.substr(0, c.behaviour.find('='));
      if (threads == std::string("1")) {
        EXPECT_EQ(r.out, "\nrunning 2 tests\ntest t00000_pass ... ok\ntest t00001_" + name + " ... ");
      } else {
        EXPECT_TRUE(r.out.starts_with("\nrunning 2 tests\n")) << r.out;
        EXPECT_EQ(r.out.find("test t00001"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("test result"), std::string::npos) << r.out;
      }
    }
  }
}

// A crash is never retried: the failing test before it had all its tries,
// the crash ends the run at once.
TEST(CrashReport, EndsTheRunWhateverRetriesAreLeft) {
  SKIP_UNDER_SANITIZER();
  auto r = synth("fail,null", {"--test-threads", "1"}, {{"JUX_TEST_RETRIES", "3"}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, signal_report("t00001_null", "SIGSEGV", SIGSEGV));
  EXPECT_EQ(r.out, "\nrunning 2 tests\ntest t00000_fail ... FAILED\ntest t00001_null ... ");
}

// Two workers fault at once: one report, whole, and one abort.
TEST(CrashReport, TwoFaultsAtOnceGiveOneReport) {
  SKIP_UNDER_SANITIZER();
  auto r = synth("null,null", {"--test-threads", "2"});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_TRUE(r.err == signal_report("t00000_null", "SIGSEGV", SIGSEGV) ||
              r.err == signal_report("t00001_null", "SIGSEGV", SIGSEGV))
      << r.err;
}

// A body that runs on the main thread (no worker could be made) names it.
TEST(CrashReport, MainThreadIsNamedMain) {
  SKIP_UNDER_SANITIZER();
  auto r = synth("null", {"--test-threads", "1"}, {{"JUX_MIN_STACK", "1000000000000000"}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, signal_report("main", "SIGSEGV", SIGSEGV));
}

// The main thread is stuck writing the report into a full pipe when the
// fault comes; the crash report goes to standard error all the same.
TEST(CrashReport, ComesOutWholeWhileStandardOutputIsBlocked) {
  SKIP_UNDER_SANITIZER();
  std::string plan = "null=300";
  for (int i = 0; i < 4000; ++i) plan += ",pass";
  auto r = e2e::run({.program = e2e::synthetic_suite(),
                       .args = {"--test-threads", "2"},
                       .env = {{"SYNTH_PLAN", plan}},
                       .unread_stdout = true});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, signal_report("t00000_null", "SIGSEGV", SIGSEGV));
}

// The tool and what it started in the background die with the crash: a
// child in its group, and one gone to a session of its own (ended as a
// descendant, not with the group).
TEST(CrashReport, ToolRunsInFlightAreKilled) {
  SKIP_UNDER_SANITIZER();
  const test_support::ScratchDir dir("crash_report_");
  fs::path ready = dir / "ready", pid_file = dir / "pids";
  ASSERT_EQ(::mkfifo(ready.c_str(), 0600), 0);
  // The one in a session of its own says it is ready once it is there and
  // every id is noted.
  std::string script = "sleep 1000 & child=$!; setsid sh -c \"while [ ! -s '" + pid_file.string() +
                       "' ]; do sleep 0.01; done; echo > '" + ready.string() + "'; exec sleep 1000\" & echo $$ $child $! > '" +
                       pid_file.string() + "'; wait";

  auto r = synth("toolnull", {}, {{"SYNTH_TOOL_SCRIPT", script}, {"SYNTH_TOOL_READY", ready.string()}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, signal_report("t00000_toolnull", "SIGSEGV", SIGSEGV));
  std::int64_t shell = 0, sleeper = 0, away = 0;
  std::istringstream(e2e::read_file(pid_file)) >> shell >> sleeper >> away;
  ASSERT_GT(shell, 0);
  ASSERT_GT(sleeper, 0);
  ASSERT_GT(away, 0);
  const std::vector<std::int64_t> left = test_support::survivors({shell, sleeper, away}, std::chrono::seconds(20));
  for (std::int64_t pid : left) ::kill(static_cast<pid_t>(pid), SIGKILL);
  EXPECT_EQ(left, std::vector<std::int64_t>{});
}

// The golden suite on stacks too small for its body: accepted, then reported
// as an overflow of golden_setup. The sandbox home stays behind, for the
// next run of the suite to remove: each run removes its crashed forerunner's.
using GoldenCrash = golden_e2e::GoldenSuite;
TEST_F(GoldenCrash, StackTooSmallForTheBodyIsAnOverflow) {
  SKIP_UNDER_SANITIZER();
  for (const char* bytes : {"65536", "16384", "1"}) {
    auto r = suite({"--exact", "golden_setup"}, {{"JUX_MIN_STACK", bytes}}, true);
    EXPECT_EQ(r.signal, SIGABRT) << bytes;
    EXPECT_EQ(r.out, "\nrunning 1 test\n") << bytes;
    EXPECT_EQ(r.err, overflow_report("golden_setup")) << bytes;
  }
  EXPECT_EQ(e2e::sandbox_dirs(tmp()).size(), 1u);
  const e2e::ProcessResult next = suite({"--exact", "no_such_test"}, {}, true);
  EXPECT_EQ(next.status, 0) << next.err;
}

}  // namespace
