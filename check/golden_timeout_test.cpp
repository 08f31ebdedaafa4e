// JUX_TOOL_TIMEOUT: every tool run, direct or through the pipeline, ends at
// the limit with all the processes it started.
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "check/golden_fixture.hpp"

namespace golden_check {
namespace {

const std::string kSuite = "tests/golden_jux.cpp";

// Running and not a zombie.
bool alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// Waits a little for processes on their way out.
std::vector<pid_t> survivors(const std::vector<pid_t>& pids) {
  std::vector<pid_t> left = pids;
  for (int i = 0; i < 100 && !left.empty(); ++i) {
    std::erase_if(left, [](pid_t pid) { return !alive(pid); });
    if (!left.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return left;
}

class GoldenTimeout : public GoldenSuite {
 protected:
  std::vector<pid_t> tool_pids() {
    std::ifstream in(notes() / "pids");
    std::vector<pid_t> pids;
    for (pid_t pid; in >> pid;) pids.push_back(pid);
    return pids;
  }
};

const std::string kTimedOut = R"(Custom { kind: TimedOut, error: "the program did not finish within 0.5s" })";

// A tool that waits, one that leaves a child holding the pipes, and one that
// ignores SIGTERM: each test fails with the timed-out error, the run
// finishes, and none of their processes is left.
TEST_F(GoldenTimeout, HangingToolsEndAtTheLimit) {
  const std::string pids = (notes() / "pids").string();
  const std::pair<const char*, std::string> tools[] = {
      {"waits", "echo $$ >> " + pids + "\nexec sleep 1000\n"},
      {"leaves a child", "sleep 1000 &\necho $! >> " + pids + "\nexit 0\n"},
      {"ignores SIGTERM", "trap '' TERM\nsleep 1000 &\necho $$ $! >> " + pids + "\nwait\n"},
  };
  for (const auto& [what, script] : tools) {
    std::filesystem::remove(pids);
    default_tool(script);
    auto r = suite({"--test-threads", "1", "--exact", "golden_stop_all", "golden_deliver_no_target"},
                   {{"JUX_TOOL_TIMEOUT", "0.5"}});
    EXPECT_EQ(r.status, 101) << what;
    EXPECT_EQ(check::scrub(r.out),
              failed_run({{"golden_deliver_no_target", call_site(kSuite, "require_ok(platform::run_captured(deliver), \"deliver_no"),
                           "deliver_no_target failed: " + kTimedOut},
                          {"golden_stop_all", call_site(kSuite, R"(require_ok(run_tool(home, {"stop", "--all"}))"),
                           "failed to run jux.sh stop --all: " + kTimedOut}},
                         7))
        << what;
    std::vector<pid_t> started = tool_pids();
    EXPECT_GE(started.size(), 2u) << what;
    EXPECT_EQ(survivors(started), std::vector<pid_t>{}) << what;
  }
}

// With a limit that nothing reaches, the run is the run without one.
TEST_F(GoldenTimeout, GenerousLimitChangesNothing) {
  auto plain = suite({"--test-threads", "1"});
  auto limited = suite({"--test-threads", "1"}, {{"JUX_TOOL_TIMEOUT", "120"}});
  EXPECT_EQ(limited.status, 0);
  EXPECT_EQ(check::scrub(limited.out), check::scrub(plain.out));
  EXPECT_EQ(limited.err, "");
}

}  // namespace
}  // namespace golden_check
