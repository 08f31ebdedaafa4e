// The scenario's golden texts: paths replaced by placeholders, wildcards
// matched, and the wildcards that a new blessing keeps.
#include <gtest/gtest.h>

#include <string>

#include "golden/output_match.hpp"
#include "golden/placeholders.hpp"

namespace {

using golden::keep_wildcards;
using golden::matches_golden;

const golden::Placeholders kPaths = {
    {"[HOME]", {"/tmp/.tmpAb12Cd", "/tmp/.tmpAb12Cd"}},
    {"[ROOT]", {"/w/proj"}},
    {"[TOOL]", {"/w/proj/target/debug/jux"}},
    {"[TMP]", {"/tmp"}},
};

TEST(ReplacePaths, WholePathsOnlyLongestFirst) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"home /tmp/.tmpAb12Cd/.kvo/x\n", "home [HOME]/.kvo/x\n"},
      {"/tmp/.tmpAb12Cdx", "[TMP]/.tmpAb12Cdx"},            // a longer name: the home is not there
      {"/tmp/.tmpAb12Cd.", "[TMP]/.tmpAb12Cd."},            // '.' continues the name
      {"/tmp/.tmpAb12Cd-old /tmp/.tmpAb12Cd_", "[TMP]/.tmpAb12Cd-old [TMP]/.tmpAb12Cd_"},
      {"ran /w/proj/target/debug/jux live", "ran [TOOL] live"},
      {"/w/proj/target/debug/jux2", "[ROOT]/target/debug/jux2"},
      {"/w/project", "/w/project"},
      {"/var/tmp/x", "/var/tmp/x"},                        // inside a longer path
      {"'/tmp'", "'[TMP]'"},
      {"file:///tmp/a", "file://[TMP]/a"},
      {"/tmpé", "/tmpé"},                                  // a letter beyond ASCII continues too
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(golden::replace_paths(c.text, kPaths), c.expected) << c.text;
}

TEST(ReplacePaths, BackslashedPathsAreSlashedBeyondThePlaceholder) {
  const golden::Placeholders windows = {{"[HOME]", {"C:\\t\\.tmpAb12Cd", "C:/t/.tmpAb12Cd"}}};
  EXPECT_EQ(golden::replace_paths("at C:\\t\\.tmpAb12Cd\\.kvo\\a b\\c", windows), "at [HOME]/.kvo/a b\\c");
  EXPECT_EQ(golden::replace_paths("\"C:\\t\\.tmpAb12Cd\\x\",C:/t/.tmpAb12Cd/y", windows), "\"[HOME]/x\",[HOME]/y");
}

TEST(ReplacePaths, ShortFormsAreNeverReplaced) {
  EXPECT_EQ(golden::replace_paths("/ a / b", {{"[ROOT]", {"/", ""}}}), "/ a / b");
}

TEST(DropCarriageReturns, OnlyBeforeLineFeeds) {
  EXPECT_EQ(golden::drop_carriage_returns("a\r\nb\rc\r\r\n\r"), "a\nb\rc\r\n\r");
}

TEST(MatchesGolden, Table) {
  struct Case {
    std::string golden, actual;
    bool matches;
  } cases[] = {
      {"a\nb\n", "a\nb\n", true},
      {"a\nb\n", "a\nb", false},
      {"a\nb", "a\nb\n", false},
      {"took [..] ms\n", "took 12 ms\n", true},
      {"took [..] ms\n", "took  ms\n", true},
      {"took [..] ms\n", "took 12 ms\nmore\n", false},
      {"[..]", "", true},
      {"[..]", "a\nb", false},  // within one line only
      {"a[..]b[..]c\n", "a1b2b3c\n", true},
      {"a[..]b[..]c\n", "a1c2b\n", false},
      {"ab[..]ba\n", "aba\n", false},  // the two ends may not share characters
      {"start\n...\nend\n", "start\nend\n", true},
      {"start\n...\nend\n", "start\n1\n2\nend\n", true},
      {"start\n...\nend\n", "start\n1\n2\nend\nextra\n", false},
      {"...\n", "x\ny\n", true},
      {"...", "", true},
      {"...\nmid\n...\n", "a\nmid\nb\n", true},
      {"...\nmid\n...\n", "a\nmud\nb\n", false},
      {"a\n...\nb\n...\nb\n", "a\nb\nb\n", true},
      {"a\n...\nb\n...\nb\n", "a\nb\n", false},
      {" ...\n", "x\n", false},  // "..." must stand alone
      {"[HOME]/x\n", "[HOME]/x\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(matches_golden(c.golden, c.actual), c.matches) << c.golden << "|" << c.actual;
}

TEST(KeepWildcards, Table) {
  struct Case {
    std::string golden, actual, blessed;
  } cases[] = {
      // A match is written back as the golden stands.
      {"took [..] ms\n...\nend\n", "took 5 ms\nx\ny\nend\n", "took [..] ms\n...\nend\n"},
      // Also where "..." takes empty lines that an empty golden line could
      // pair with (found by the fuzz target).
      {"...\n\n\n...\n", "x\n\n\ny\n\n", "...\n\n\n...\n"},
      // Changed lines take the actual text; matched wildcard lines stay.
      {"took [..] ms\nold\n", "took 5 ms\nnew\n", "took [..] ms\nnew\n"},
      {"head\n...\ntail\n", "head\n1\n2\nnew tail\n", "head\n...\nnew tail\n"},
      {"a [..]\nb\n", "b\n", "b\n"},
      {"", "new\n", "new\n"},
      {"x\n", "", ""},
      {"[..] one\n[..] two\n", "1 two\n", "[..] two\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keep_wildcards(c.golden, c.actual), c.blessed) << c.golden << "|" << c.actual;
    EXPECT_TRUE(matches_golden(keep_wildcards(c.golden, c.actual), c.actual)) << c.golden << "|" << c.actual;
  }
}

TEST(KeepWildcards, TooLargeToPairIsTheActualText) {
  std::string golden, actual;
  for (int i = 0; i < 3000; ++i) golden += "[..]\n", actual += std::to_string(i) + "\n";
  actual += "more\n";
  EXPECT_EQ(keep_wildcards(golden, actual), actual);
}

// The weight of a golden's start is the least of any golden that begins so:
// at most the room it takes in an output it matches, and the same whether it
// was read in one piece or one byte at a time.
TEST(GoldenWeight, NeverMoreThanAMatchTakesAndTheSameHoweverRead) {
  struct Case {
    std::string golden, actual;
  } cases[] = {
      {"a\nb\n", "a\nb\n"},
      {"a\r\nb\r\n", "a\nb\n"},
      {"took [..] ms\n", "took  ms\n"},
      {"[..][..][..]\n[..]\n", "\n\n"},
      {"a[..]b[..]c\n", "a1b2b3c\n"},
      {"start\n...\n...\r\n...\nend", "start\nend"},
      {"...\n...\n...\n", ""},
      {"...", ""},
      {"long line [..]", "long line "},
      {"[HOME]/x\n", "[HOME]/x\n"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(matches_golden(golden::drop_carriage_returns(c.golden), c.actual)) << c.golden;
    golden::GoldenWeight grown;
    for (std::size_t n = 0; n <= c.golden.size(); ++n) {
      const std::string_view start = std::string_view(c.golden).substr(0, n);
      const std::size_t weight = grown.weigh(start);
      EXPECT_LE(weight, c.actual.size() + 1) << c.golden << " at " << n;
      EXPECT_EQ(golden::GoldenWeight().weigh(start), weight) << c.golden << " at " << n;
    }
  }
}

TEST(GoldenWeight, TextBeyondTheOutputWeighsMore) {
  EXPECT_EQ(golden::GoldenWeight().weigh("hello\nworld\n"), 12u);
  EXPECT_EQ(golden::GoldenWeight().weigh("a [..] b\n...\n"), 5u);
  EXPECT_EQ(golden::GoldenWeight().weigh(std::string(100, '\0')), 97u);  // one line, not ended yet
  EXPECT_EQ(golden::GoldenWeight().weigh("...\r"), 0u);              // may yet be "..."
}

}  // namespace
