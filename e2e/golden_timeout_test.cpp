// JUX_TOOL_TIMEOUT: every tool run, direct or through the pipeline, ends at
// the limit with all the processes it started.
#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "e2e/golden_fixture.hpp"
#include "test_support/process_watch.hpp"

namespace golden_e2e {
namespace {

const std::string kSuite = "tests/golden_jux.cpp";
using GoldenTimeout = GoldenSuite;

const std::string kTimedOut = R"(Custom { kind: TimedOut, error: "the program did not finish within 0.5s" })";

// A tool that waits, one that leaves a child holding the pipes (in its
// process group or in a session of its own), one that ignores SIGTERM, and
// one whose child left its session and its pipes: each test fails with the
// timed-out error, the run finishes, and none of their processes is left.
TEST_F(GoldenTimeout, HangingToolsEndAtTheLimit) {
  const std::pair<const char*, std::string> tools[] = {
      {"waits", note_pids("$$") + "exec sleep 1000\n"},
      {"leaves a child", "sleep 1000 &\n" + note_pids("$!") + "exit 0\n"},
      {"leaves a child in a session of its own", "setsid sleep 1000 &\n" + note_pids("$!") + "exit 0\n"},
      {"ignores SIGTERM", "trap '' TERM\nsleep 1000 &\n" + note_pids("$$ $!") + "wait\n"},
      {"waits, its child gone to a session of its own",
       "setsid sleep 1000 </dev/null >/dev/null 2>&1 &\n" + note_pids("$$ $!") + "exec sleep 1000\n"},
  };
  hang_guard = std::chrono::seconds(60);
  for (const auto& [what, script] : tools) {
    forget_pids();
    default_tool(script);
    auto r = suite({"--test-threads", "1", "--exact", "golden_stop_all", "golden_deliver_no_target"},
                   {{"JUX_TOOL_TIMEOUT", "0.5"}});
    EXPECT_FALSE(r.hung) << what;
    EXPECT_EQ(r.status, 101) << what;
    EXPECT_EQ(e2e::scrub(r.out),
              failed_run({{"golden_deliver_no_target", call_site(kSuite, "require_ok(platform::run_captured(deliver), \"deliver_no"),
                           "deliver_no_target failed: " + kTimedOut},
                          {"golden_stop_all", call_site(kSuite, R"(require_ok(run_tool(home, {"stop", "--all"}))"),
                           "failed to run jux.sh stop --all: " + kTimedOut}}))
        << what;
    std::vector<std::int64_t> started = noted_pids();
    EXPECT_GE(started.size(), 2u) << what;
    EXPECT_EQ(test_support::survivors(started), std::vector<std::int64_t>{}) << what;
  }
}

// What a process of a tool run's group sees at the limit: SIGTERM first,
// which a tool may trap to tidy up (it notes it here), then SIGKILL, which
// ends one that ignores SIGTERM and holds no pipe, seen by the next test of
// the same serial run, long before the run's end sweeps up what is left. A
// process that the kill ended waits as a zombie for the run to reap it.
TEST_F(GoldenTimeout, TheGroupGetsTermThenKillAtTheLimit) {
  const std::string term = (notes() / "term").string(), child = (notes() / "child").string();
  default_tool("case \"$1\" in\n"
               "  cleanup-session)\n"
               "    trap '' TERM\n"
               "    sleep 1000 </dev/null >/dev/null 2>&1 &\n"
               "    echo $! > '" + child + "'\n"
               "    exec sleep 1000 ;;\n"
               "  session-resume)\n"
               "    trap 'echo TERM >> \"" + term + "\"; exit 0' TERM\n"
               "    sleep 1000 &\n"
               "    wait ;;\n"
               "  stop)\n"
               "    state=$(sed 's/.*) //' /proc/$(cat '" + child + "')/stat 2>/dev/null | cut -c1)\n"
               "    echo \"child ${state:-gone}\" >> '" + term + "' ;;\n"
               "esac\n");
  hang_guard = std::chrono::seconds(60);
  auto r = suite({"--test-threads", "1", "golden_cleanup_session_empty", "golden_session_resume_empty",
                  "golden_stop_all"},
                 {{"JUX_TOOL_TIMEOUT", "0.5"}});
  EXPECT_FALSE(r.hung);
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("test golden_cleanup_session_empty ... FAILED\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("test golden_session_resume_empty ... FAILED\n"), std::string::npos) << r.out;
  const std::string notes = e2e::read_file(term);
  EXPECT_TRUE(notes == "TERM\nchild gone\n" || notes == "TERM\nchild Z\n") << notes;
}

// A tool that ignores SIGTERM gets a second of grace before SIGKILL: the
// run ends soon after the limit and its grace, never seconds later.
TEST_F(GoldenTimeout, TheGraceBeforeKillIsASecond) {
  default_tool("trap '' TERM\nexec sleep 1000\n");
  hang_guard = std::chrono::seconds(60);
  const auto start = std::chrono::steady_clock::now();
  auto r = suite({"--exact", "golden_stop_all"}, {{"JUX_TOOL_TIMEOUT", "0.5"}});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find(kTimedOut), std::string::npos) << r.out;
  EXPECT_LT(took, std::chrono::milliseconds(3500));
}

// A process that holds the tool's pipes and that the suite may not signal
// (another user's, when the suite runs as root without CAP_KILL): at the
// limit the run stops reading the pipes and the test fails, and the run's
// end does not wait for that process either.
TEST_F(GoldenTimeout, ReadersStopForAHolderThatCannotBeEnded) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can start a process of another user";
  const std::string holder = (notes() / "holder").string();
  default_tool("setpriv --reuid=65534 --regid=65534 --clear-groups sleep 1000 &\n"
               "echo $! > '" + holder + "'\n");
  hang_guard = std::chrono::seconds(20);
  const auto start = std::chrono::steady_clock::now();
  auto r = run_suite("/usr/bin/setpriv", {"--bounding-set=-kill", e2e::golden_jux_fixture(), "--exact", "golden_stop_all"},
                     {{"JUX_TOOL_TIMEOUT", "0.5"}});
  const auto took = std::chrono::steady_clock::now() - start;
  std::vector<std::int64_t> held = test_support::noted_pids(holder);
  for (std::int64_t pid : held) ::kill(static_cast<pid_t>(pid), SIGKILL);
  if (r.err.starts_with("setpriv: ")) GTEST_SKIP() << "root cannot give up CAP_KILL here: " << r.err;
  EXPECT_FALSE(r.hung);
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(e2e::scrub(r.out),
            failed_run({{"golden_stop_all", call_site(kSuite, R"(require_ok(run_tool(home, {"stop", "--all"}))"),
                         "failed to run jux.sh stop --all: " + kTimedOut}}));
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_EQ(held.size(), 1u);
}

// With a limit that nothing reaches, the run is the run without one.
TEST_F(GoldenTimeout, GenerousLimitChangesNothing) {
  auto plain = suite({"--test-threads", "1"});
  auto limited = suite({"--test-threads", "1"}, {{"JUX_TOOL_TIMEOUT", "120"}});
  EXPECT_EQ(limited.status, 0);
  EXPECT_EQ(e2e::scrub(limited.out), e2e::scrub(plain.out));
  EXPECT_EQ(limited.err, "");
}

}  // namespace
}  // namespace golden_e2e
