// JUX_DIFF=1: a failed output comparison shows a line diff after its report.
#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

class GoldenDiff : public GoldenSuite {};

const std::string kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n";

TEST_F(GoldenDiff, FollowsTheAbortReport) {
  golden("list_empty.stdout", "listeners: 0\r\nextra\n");
  const std::string path = (e2e::fixture_root() / "tests/golden/jux/list_empty.stdout").string();
  auto r = suite({"--exact", "golden_list_empty"}, {{"JUX_DIFF", "1"}});
  EXPECT_EQ(r.status, 101);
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
  EXPECT_NE(e2e::scrub(r.out).find(report), std::string::npos) << r.out;
}

// Without the setting, and for an exit-code mismatch, nothing is added.
TEST_F(GoldenDiff, OnlyForOutputComparisonsWhenAskedFor) {
  golden("list_empty.stdout", "x\n");
  auto plain = suite({"--exact", "golden_list_empty"});
  EXPECT_EQ(plain.out.find("+++ actual"), std::string::npos) << plain.out;
  golden("list_empty.stdout", "listeners: 0\n");
  golden("list_empty.exitcode", "4\n");
  auto exit_code = suite({"--exact", "golden_list_empty"}, {{"JUX_DIFF", "1"}});
  EXPECT_EQ(exit_code.status, 101);
  EXPECT_EQ(exit_code.out.find("+++ actual"), std::string::npos) << exit_code.out;
}

// On a colour terminal the changed characters of a paired line are
// highlighted, a highlighted blank shown as a middle dot; a line without a
// partner shows only its trailing blanks. Without colour the text is as above.
TEST_F(GoldenDiff, HighlightsChangesWithinALineInColour) {
  golden("list_empty.stdout", "listeners: 1 \nextra\tline\r\n");
  const e2e::EnvChanges env = {{"JUX_DIFF", "1"}, {"TERM", "xterm-256color"}, {"HOME", tmp().string()}};
  auto r = suite({"--color", "always", "--exact", "golden_list_empty"}, env);
  EXPECT_EQ(r.status, 101);
  const std::string red = "\x1b[31m", green = "\x1b[32m", reset = "\x1b(B\x1b[m";
  const std::string hunk = "@@ -1,2 +1 @@\n"
                           "-listeners: " + red + "1\u00B7" + reset + "\n"
                           "-extra\\tline\\r\n"
                           "+listeners: " + green + "0" + reset + "\n\n";
  EXPECT_NE(r.out.find(hunk), std::string::npos) << r.out;
  auto plain = suite({"--color", "never", "--exact", "golden_list_empty"}, env);
  EXPECT_NE(plain.out.find("@@ -1,2 +1 @@\n-listeners: 1 \n-extra\\tline\\r\n+listeners: 0\n\n"), std::string::npos)
      << plain.out;
}

}  // namespace
}  // namespace golden_e2e
