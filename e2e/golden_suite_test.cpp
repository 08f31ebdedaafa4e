// The golden suite on the real tree with the stand-in tool, and under load.
#include <algorithm>
#include <sstream>

#include "e2e/golden_fixture.hpp"
#include "test_support/scenario_names.hpp"

namespace golden_e2e {
namespace {

const std::vector<std::string>& kAll = test_support::kScenarioNames;

using GoldenPasses = GoldenSuite;

TEST_F(GoldenPasses, AllNineOnTheRealTree) {
  auto r = suite({"--test-threads", "1"}, {}, true);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), passed_run(kAll, 0));
  EXPECT_EQ(r.err, "");
}

// In parallel the lines come in any order; every test passes once.
TEST_F(GoldenPasses, AllNineInParallel) {
  auto r = suite({}, {}, true);
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> lines;
  std::istringstream report(r.out);
  for (std::string line; std::getline(report, line);) {
    if (line.starts_with("test golden_")) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected;
  for (const auto& t : kAll) expected.push_back("test " + t + " ... ok");
  EXPECT_EQ(lines, expected);
  EXPECT_NE(r.out.find("\ntest result: ok. 9 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; finished in "),
            std::string::npos);
}

// 200 MB on each stream at once: both are drained, nothing deadlocks.
TEST_F(GoldenPasses, ToolThatFloodsBothStreams) {
  std::string tool = other_tool(
      "head -c 200000000 /dev/zero >&2 &\n"
      "head -c 200000000 /dev/zero\n"
      "wait\n"
      "echo STOPPED:nosuchid >&2\n");
  auto r = suite({"--test-threads", "1", "--exact", "golden_stop_nonexistent"}, {{"JUX_BINARY", tool}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), passed_run({"golden_stop_nonexistent"}, 8));
}

// A marker stands anywhere, also inside a longer line.
TEST_F(GoldenPasses, MarkerInsideALongerLine) {
  std::string tool = other_tool("printf 'xSTOPPED:nosuchidx' >&2\n");
  auto r = suite({"--test-threads", "1", "--exact", "golden_stop_nonexistent"}, {{"JUX_BINARY", tool}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), passed_run({"golden_stop_nonexistent"}, 8));
}

}  // namespace
}  // namespace golden_e2e
