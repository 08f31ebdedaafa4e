// The golden suite on the real tree with the stand-in tool, and under load.
#include <algorithm>
#include <sstream>

#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

using GoldenPasses = GoldenSuite;

TEST_F(GoldenPasses, EveryTestOnTheRealTree) {
  auto r = suite({"--test-threads", "1"}, {}, true);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), passed_run(e2e::golden_tests()));
  EXPECT_EQ(r.err, "");
}

// In parallel the lines come in any order; every test passes once.
TEST_F(GoldenPasses, EveryTestInParallel) {
  auto r = suite({}, {}, true);
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> lines;
  std::istringstream report(r.out);
  for (std::string line; std::getline(report, line);) {
    if (line.starts_with("test golden_")) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected;
  for (const auto& t : e2e::golden_tests()) expected.push_back("test " + t + " ... ok");
  EXPECT_EQ(lines, expected);
  EXPECT_NE(r.out.find("\ntest result: ok. " + std::to_string(expected.size()) +
                       " passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; finished in "),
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
  EXPECT_EQ(e2e::scrub(r.out), passed_run({"golden_stop_nonexistent"}));
}

// A marker stands anywhere, also inside a longer line.
TEST_F(GoldenPasses, MarkerInsideALongerLine) {
  std::string tool = other_tool("printf 'xSTOPPED:nosuchidx' >&2\n");
  auto r = suite({"--test-threads", "1", "--exact", "golden_stop_nonexistent"}, {{"JUX_BINARY", tool}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::scrub(r.out), passed_run({"golden_stop_nonexistent"}));
}

}  // namespace
}  // namespace golden_e2e
