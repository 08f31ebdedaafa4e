// JUX_DIFF=1: a failed output comparison shows a line diff after its report.
#include "check/golden_fixture.hpp"

namespace golden_check {
namespace {

class GoldenDiff : public GoldenSuite {};

const std::string kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n";

TEST_F(GoldenDiff, FollowsTheAbortReport) {
  // The golden file has a carriage return and a second line that the tool's output lacks, so one
  // run covers an escaped character and a hunk of unequal lengths.
  golden("list_empty.stdout", "listeners: 0\r\nextra\n");
  const std::string path = (check::fixture_root() / "tests/golden/jux/list_empty.stdout").string();
  auto r = suite({"--exact", "golden_list_empty"}, {{"JUX_DIFF", "1"}});
  EXPECT_EQ(r.status, 101);
  // The assertion puts the actual bytes on the left, while the diff goes from golden to actual:
  // two lines become one, hence -1,2 +1. The carriage return is spelled out, or the first removed
  // line and the added one would look alike.
  const std::string report =
      "---- golden_list_empty stdout ----\n"
      "\nthread 'golden_list_empty' (#) panicked at " + call_site("tests/golden_jux.cpp", "check_stdout(out") + ":\n"
      "assertion `left == right` failed\n"
      "  left: [108, 105, 115, 116, 101, 110, 101, 114, 115, 58, 32, 48, 10]\n"
      " right: [108, 105, 115, 116, 101, 110, 101, 114, 115, 58, 32, 48, 13, 10, 101, 120, 116, 114, 97, 10]\n" +
      kHint +
      "--- " + path + "\n"
      "+++ actual\n"
      "@@ -1,2 +1 @@\n"
      "-listeners: 0\\r\n"
      "-extra\n"
      "+listeners: 0\n"
      "\n";
  EXPECT_NE(check::scrub(r.out).find(report), std::string::npos) << r.out;
}

// Without the setting, and for an exit-code mismatch, nothing is added.
TEST_F(GoldenDiff, OnlyForOutputComparisonsWhenAskedFor) {
  golden("list_empty.stdout", "x\n");
  auto plain = suite({"--exact", "golden_list_empty"});
  EXPECT_EQ(plain.out.find("+++ actual"), std::string::npos) << plain.out;
  // The output matches again, which leaves the expected exit code 4 as the mismatch.
  golden("list_empty.stdout", "listeners: 0\n");
  golden("list_empty.exitcode", "4\n");
  auto exit_code = suite({"--exact", "golden_list_empty"}, {{"JUX_DIFF", "1"}});
  // A failed run, so the diff is not absent merely because the test passed.
  EXPECT_EQ(exit_code.status, 101);
  EXPECT_EQ(exit_code.out.find("+++ actual"), std::string::npos) << exit_code.out;
}

}  // namespace
}  // namespace golden_check
