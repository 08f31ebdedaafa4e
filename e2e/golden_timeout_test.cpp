// JUX_TOOL_TIMEOUT: every tool run, direct or through the pipeline, ends at
// the limit with all the processes it started.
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
                           "failed to run jux.sh stop --all: " + kTimedOut}},
                         7))
        << what;
    std::vector<std::int64_t> started = noted_pids();
    EXPECT_GE(started.size(), 2u) << what;
    EXPECT_EQ(test_support::survivors(started), std::vector<std::int64_t>{}) << what;
  }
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
