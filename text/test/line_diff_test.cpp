#include "text/line_diff.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string diff(std::string_view before, std::string_view after) {
  return text::unified_diff(before, after, "golden.stdout", "actual");
}

const std::string kHeader = "--- golden.stdout\n+++ actual\n";

// Lines "1\n" to "n\n".
std::string numbered(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += std::to_string(i) + "\n";
  return out;
}

TEST(LineDiff, EqualInputsGiveNothing) {
  EXPECT_EQ(diff("", ""), "");
  EXPECT_EQ(diff("a\nb\n", "a\nb\n"), "");
}

struct DiffCase {
  const char* what;
  std::string before;
  std::string after;
  std::string hunks;  // what follows the header
};

TEST(LineDiff, HunksAsDiffWritesThem) {
  std::string twenty = numbered(20);
  std::string middle = twenty;
  middle.replace(middle.find("10\n"), 3, "ten\n");
  std::string two_apart = twenty;  // changes 7 common lines apart: two hunks
  two_apart.replace(two_apart.find("3\n"), 2, "three\n");
  two_apart.replace(two_apart.find("\n11\n") + 1, 3, "eleven\n");
  std::string six_apart = twenty;  // 6 common lines apart: one hunk
  six_apart.replace(six_apart.find("3\n"), 2, "three\n");
  six_apart.replace(six_apart.find("\n10\n") + 1, 3, "ten\n");

  const DiffCase cases[] = {
      {"change in the middle", twenty, middle,
       "@@ -7,7 +7,7 @@\n 7\n 8\n 9\n-10\n+ten\n 11\n 12\n 13\n"},
      {"line added", "a\nb\nc\n", "a\nb\nnew\nc\n", "@@ -1,3 +1,4 @@\n a\n b\n+new\n c\n"},
      {"line removed", "a\nb\nc\nd\ne\n", "a\nb\nd\ne\n", "@@ -1,5 +1,4 @@\n a\n b\n-c\n d\n e\n"},
      {"added at the end, far from the start", numbered(8), numbered(9), "@@ -6,3 +6,4 @@\n 6\n 7\n 8\n+9\n"},
      {"into an empty golden", "", "a\nb\n", "@@ -0,0 +1,2 @@\n+a\n+b\n"},
      {"to an empty output", "a\n", "", "@@ -1 +0,0 @@\n-a\n"},
      {"two hunks", twenty, two_apart,
       "@@ -1,6 +1,6 @@\n 1\n 2\n-3\n+three\n 4\n 5\n 6\n"
       "@@ -8,7 +8,7 @@\n 8\n 9\n 10\n-11\n+eleven\n 12\n 13\n 14\n"},
      {"joined hunk", twenty, six_apart,
       "@@ -1,13 +1,13 @@\n 1\n 2\n-3\n+three\n 4\n 5\n 6\n 7\n 8\n 9\n-10\n+ten\n 11\n 12\n 13\n"},
      {"deletions before additions", "a\nb\nc\n", "x\ny\nc\n", "@@ -1,3 +1,3 @@\n-a\n-b\n+x\n+y\n c\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(diff(c.before, c.after), kHeader + c.hunks) << c.what;
}

TEST(LineDiff, MissingFinalLineFeedIsMarked) {
  EXPECT_EQ(diff("a\nb\n", "a\nb"),
            kHeader + "@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n");
  EXPECT_EQ(diff("a", "a\n"), kHeader + "@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+a\n");
}

TEST(LineDiff, InvisibleDifferencesShow) {
  EXPECT_EQ(diff("a\nb\n", "a\r\nb\n"), kHeader + "@@ -1,2 +1,2 @@\n-a\n+a\\r\n b\n");
  EXPECT_EQ(diff("caf\xC3\xA9\n", "caf\xE9\n"), kHeader + "@@ -1 +1 @@\n-caf\xC3\xA9\n+caf\\xe9\n");
  EXPECT_EQ(diff("a b\n", "a\tb\n"), kHeader + "@@ -1 +1 @@\n-a b\n+a\\tb\n");
}

TEST(EscapedLine, Forms) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain text, caf\xC3\xA9 \xE2\x82\xAC", "plain text, caf\xC3\xA9 \xE2\x82\xAC"},
      {R"(a\r)", R"(a\\r)"},
      {std::string_view("\t\r\0", 3), R"(\t\r\0)"},
      {"\x1B[31m\x7F", R"(\u{1b}[31m\u{7f})"},
      {"\xC2\x85", R"(\u{85})"},
      {"\xFF\xFE", R"(\xff\xfe)"},
      {"\xE2\x82", R"(\xe2\x82)"},  // a cut-off character: its bytes one by one
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(text::escaped_line(line), shown) << shown;
}

TEST(LineDiff, NamesAreEscapedToo) {
  EXPECT_EQ(text::unified_diff("a\n", "b\n", "dir\\golden\n", "actual"),
            "--- dir\\\\golden\\u{a}\n+++ actual\n@@ -1 +1 @@\n-a\n+b\n");
}

}  // namespace

namespace {
// Outputs too different for the shortest search within its budget: the diff
// replaces the whole differing middle, which is still a correct diff.
TEST(LineDiff, VeryDifferentOutputsGiveOneReplacingHunk) {
  std::string golden = "same\n", actual = "same\n";
  for (int i = 0; i < 3000; ++i) golden += std::to_string(i) + "\n";
  for (int i = 2999; i >= 0; --i) actual += std::to_string(i) + "\n";
  std::string hunk = "@@ -1,3001 +1,3001 @@\n same\n";
  for (int i = 0; i < 3000; ++i) hunk += "-" + std::to_string(i) + "\n";
  for (int i = 2999; i >= 0; --i) hunk += "+" + std::to_string(i) + "\n";
  EXPECT_EQ(diff(golden, actual), kHeader + hunk);
}
}  // namespace

namespace {
// Past the size budget the differing middle is not searched: one hunk with
// its context and a line that counts what differs. The lines around it are
// found without splitting the whole outputs (the common start and end).
TEST(LineDiff, HugeDifferenceGivesASummaryHunk) {
  const std::string common = "a\nb\nc\nd\n";
  std::string actual = common;
  for (int i = 0; i < 17'000'000; ++i) actual += "y\n";
  actual += "e\n";
  EXPECT_EQ(diff(common + "e\n", actual),
            kHeader +
                "@@ -2,4 +2,17000004 @@\n b\n c\n d\n"
                "\\ 0 lines against 17000000 lines, too many to compare line by line\n"
                " e\n");
  // Nothing in common, and a last line without its line feed.
  EXPECT_EQ(diff("x", actual),
            kHeader + "@@ -1 +1,17000005 @@\n\\ 1 line against 17000005 lines, too many to compare line by line\n");
}
}  // namespace
