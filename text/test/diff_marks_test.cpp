/*
 * Checks which parts of a unified diff are marked as changed. A helper makes a real diff with
 * text::unified_diff, asks for its marks and writes them into the text as brackets, so that a case
 * can state its expectation as one readable string. Offsets therefore count in the escaped diff,
 * not in the original inputs.
 */
#include "text/diff_marks.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text/line_diff.hpp"

namespace {

// The diff's hunks with each mark shown in place: "[-...]" on a removed
// line, "[+...]" on an added one.
std::string shown(std::string_view before, std::string_view after) {
  const std::string diff = text::unified_diff(before, after, "golden", "actual");
  std::string out;
  std::size_t at = 0;
  for (const text::DiffMark& mark : text::diff_marks(diff)) {
    // Marks must come in ascending order without overlap: the count mark.offset - at below is
    // unsigned and would wrap for a mark that starts before the previous one ends.
    EXPECT_GE(mark.offset, at);
    EXPECT_GT(mark.length, 0u);
    out.append(diff, at, mark.offset - at);
    out += mark.added ? "[+" : "[-";
    out.append(diff, mark.offset, mark.length);
    out += "]";
    at = mark.offset + mark.length;
  }
  out.append(diff, at);
  // Cuts off the two header lines. The inputs must differ: an empty diff has no "@@", and substr
  // would throw.
  return out.substr(out.find("@@"));
}

TEST(DiffMarks, ChangedCharactersAndTrailingBlanks) {
  struct Case {
    const char* what;
    std::string before, after, shown;
  };
  // An escape such as \t is two characters in the diff but is marked whole, even where \t and \r
  // share the backslash. With two lines removed and three added, p pairs with p1 and q with q1;
  // the third has no partner, so just its trailing blank is marked.
  const Case cases[] = {
      {"one character", "ab\nhello world\n", "ab\nhello wurld\n",
       "@@ -1,2 +1,2 @@\n ab\n-hello w[-o]rld\n+hello w[+u]rld\n"},
      {"a trailing blank added", "ok\n", "ok \n", "@@ -1 +1 @@\n-ok\n+ok[+ ]\n"},
      {"trailing blanks on both sides", "a  \n", "a \n", "@@ -1 +1 @@\n-a[-  ]\n+a[+ ]\n"},
      {"change that runs into trailing blanks", "ab \n", "ac  \n", "@@ -1 +1 @@\n-a[-b ]\n+a[+c  ]\n"},
      {"change and trailing blanks apart", "x = 1 \n", "y = 1 \n", "@@ -1 +1 @@\n-[-x] = 1[- ]\n+[+y] = 1[+ ]\n"},
      {"a tab for blanks: the escape whole", "a\tb\n", "a  b\n", "@@ -1 +1 @@\n-a[-\\t]b\n+a[+  ]b\n"},
      {"a carriage return added", "line\n", "line\r\n", "@@ -1 +1 @@\n-line\n+line[+\\r]\n"},
      {"escapes differing in one letter", "\t\n", "\r\n", "@@ -1 +1 @@\n-[-\\t]\n+[+\\r]\n"},
      {"a character of several bytes", "caf\xC3\xA9\n", "cafe\n", "@@ -1 +1 @@\n-caf[-\xC3\xA9]\n+caf[+e]\n"},
      {"an invalid byte", "a\xFF" "b\n", "a\xFE" "b\n", "@@ -1 +1 @@\n-a[-\\xff]b\n+a[+\\xfe]b\n"},
      {"lines without a partner: only their blanks", "a\n", "a\nnew \n", "@@ -1 +1,2 @@\n a\n+new[+ ]\n"},
      {"pairs in order, the rest unpaired", "p\nq\n", "p1\nq1\nr \n",
       "@@ -1,2 +1,3 @@\n-p\n-q\n+p[+1]\n+q[+1]\n+r[+ ]\n"},
      {"no newline at the end", "a\n", "a", "@@ -1 +1 @@\n-a\n+a\n\\ No newline at end of file\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.before, c.after), c.shown) << c.what;
}

// A removed line whose text starts like a header is still a removed line.
TEST(DiffMarks, OnlyTheFirstTwoLinesAreHeaders) {
  // The removed "-- x" appears in the diff as "--- x", the same start as the first header line.
  EXPECT_EQ(shown("-- x\n", "-- y\n"), "@@ -1 +1 @@\n--- [-x]\n+-- [+y]\n");
}

}  // namespace
