// A run that ends by itself ends what its tools left running, whether they
// left it in their group, in a session of its own or below a parent that
// has gone, and leaves no home behind.
#include <string>
#include <vector>

#include "e2e/golden_fixture.hpp"
#include "test_support/process_watch.hpp"

namespace golden_e2e {
namespace {

class RunEnd : public GoldenSuite {};

TEST_F(RunEnd, EndsWhatFinishedToolsLeftRunning) {
  default_tool("case \"$1\" in\n"
               "list) sleep 1000 </dev/null >/dev/null 2>&1 & " + note_pids("$!") + " ;;\n"
               "stop) setsid sleep 1000 </dev/null >/dev/null 2>&1 & " + note_pids("$!") + " ;;\n"
               "*) (sleep 1000 </dev/null >/dev/null 2>&1 & " + note_pids("$!") + ") ;;\n"
               "esac\n"
               "exit 0\n");
  const auto r = suite({"--test-threads", "3", "--exact", "golden_stop_all", "golden_list_empty", "golden_setup"});
  EXPECT_EQ(r.status, 101) << r.err;
  EXPECT_EQ(e2e::sandbox_dirs(tmp()), std::vector<std::string>{});
  const std::vector<std::int64_t> started = noted_pids();
  EXPECT_EQ(started.size(), 3u);
  EXPECT_EQ(test_support::survivors(started), std::vector<std::int64_t>{});
}

}  // namespace
}  // namespace golden_e2e
